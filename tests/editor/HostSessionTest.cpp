// The open editor and the host's session: a program recalled or a chunk restored from a thread
// other than the window's reaches the controls at the window's next idle without waiting for the
// editor, and a change the user makes in the editor tells the host (audioMasterUpdateDisplay),
// while the host's own recalls do not.
#include <array>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "CAPluginClipButton.h"
#include "CAPluginOptionMenu.h"
#include "CAPluginParamDisplay.h"
#include "CAPluginSelector.h"
#include "CAPluginVuMeter.h"
#include "CRadioGroup.h"
#include "EditorFixture.h"
#include "ProgramFile.h"

using namespace VSTGUI;

namespace {

CPoint centreOf(const CView* view) {
    const CRect& r = view->getViewSize();
    return CPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

std::atomic<int> displayUpdates{0};
std::atomic<int> automations{0};

VstIntPtr recordingHost(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float) {
    if (opcode == audioMasterVersion) return 2400;
    if (opcode == audioMasterUpdateDisplay) displayUpdates.fetch_add(1);
    if (opcode == audioMasterAutomate) automations.fetch_add(1);
    return 0;
}

class HostSession : public EditorFixture {
protected:
    void SetUp() override {
        plugin = std::make_unique<APlugin>(recordingHost);
        editor = plugin->getPluginEditor();
        openWindow();
        displayUpdates = 0;
        automations = 0;
    }

    static std::vector<unsigned char> chunk(std::array<float, kNumParams> values, const char* name) {
        ProgramFile file;
        file.values = values;
        file.name = name;
        file.fxVersion = 2000;
        return file.toBytes();
    }
    VstInt32 setChunk(std::vector<unsigned char> bytes) {
        return plugin->setChunk(bytes.data(), static_cast<VstInt32>(bytes.size()), false);
    }
    // On a thread of its own, as a host's audio or loader thread; answers how long it took.
    template <typename F>
    std::chrono::steady_clock::duration elsewhere(F&& call) {
        std::chrono::steady_clock::duration took{};
        std::thread([&] {
            const auto start = std::chrono::steady_clock::now();
            call();
            took = std::chrono::steady_clock::now() - start;
        }).join();
        return took;
    }
    int32_t background() { return idOf(editor->getFrame()->getBackground()); }
};

TEST_F(HostSession, ChunkFromAnotherThreadTakesEffectAtOnceAndReachesTheControlsAtTheNextIdle) {
    elsewhere([&] { EXPECT_EQ(setChunk(chunk({3, 6, 2, 1, 1, 0}, "From the loader")), 1); });
    // The effect and the engine at once.
    EXPECT_FLOAT_EQ(plugin->getParameter(kParamKxx), 2.0f);
    EXPECT_FLOAT_EQ(plugin->getParameter(kParamCalibration), 0.0f);
    EXPECT_EQ(plugin->getSettings().kMode.load(), 1);
    EXPECT_EQ(plugin->getSettings().overs.load(), 6);
    EXPECT_EQ(plugin->getSettings().peakHold.load(), 1);
    // The window untouched by that thread.
    EXPECT_FLOAT_EQ(editor->getKModeGroup()->getValue(), 0.0f);
    EXPECT_EQ(background(), 134);
    EXPECT_FLOAT_EQ(editor->getOversSelector()->getValue(), 2.0f);
    EXPECT_FLOAT_EQ(editor->getPeakHoldButton()->getValue(), 0.0f);
    EXPECT_TRUE(editor->getOptionMenu()->isCheckEntry(0));
    EXPECT_TRUE(editor->isRefreshRunning());

    editor->idle();
    EXPECT_FLOAT_EQ(editor->getKModeGroup()->getValue(), 2.0f);
    EXPECT_EQ(background(), 136);  // K14
    EXPECT_EQ(idOf(editor->getBar(0)->getOnBitmap()), 140);
    EXPECT_FLOAT_EQ(editor->getOversSelector()->getValue(), 6.0f);
    EXPECT_FLOAT_EQ(editor->getMethodGroup()->getValue(), 1.0f);
    EXPECT_FLOAT_EQ(editor->getPeakHoldButton()->getValue(), 1.0f);
    EXPECT_FLOAT_EQ(editor->getCalibrationSelector()->getValue(), 0.0f);
    EXPECT_FALSE(editor->getOptionMenu()->isCheckEntry(0));
    EXPECT_TRUE(editor->isRefreshRunning());
}

TEST_F(HostSession, ProgramRecallFromAnotherThreadReachesTheControlsAtTheNextIdle) {
    window->click(CPoint(130, 255), kLButton);  // K12 on the window's thread: at once
    ASSERT_EQ(background(), 137);
    ASSERT_FLOAT_EQ(plugin->getParameter(kParamKxx), 3.0f);
    elsewhere([&] { plugin->setProgram(0); });
    EXPECT_EQ(background(), 137);
    editor->idle();
    EXPECT_EQ(background(), 137);  // the program holds what the click stored
    EXPECT_FLOAT_EQ(editor->getKModeGroup()->getValue(), 3.0f);
}

// A K-scale change on the window's thread stops and restarts the bar worker; from another thread
// the recall must not wait for that worker (or for the window's thread at all).
TEST_F(HostSession, RecallsFromAnotherThreadNeverWaitForTheEditor) {
    std::chrono::steady_clock::duration total{};
    for (int i = 0; i < 10; ++i) {
        total += elsewhere([&] {
            setChunk(chunk({0, 2, static_cast<float>(i % 4), 2, 0, 1}, "Recall"));
            plugin->applyParameter(kParamKxx, static_cast<float>((i + 1) % 4));
        });
    }
    EXPECT_LT(total, std::chrono::milliseconds(500)) << "ten recalls from another thread waited for the editor";
    editor->idle();
    EXPECT_EQ(background(), 134 + ((9 + 1) % 4));
    EXPECT_TRUE(editor->isRefreshRunning());
}

// A host thread recalling while the window's thread idles, clicks and the worker paints: the
// sanitizer builds check that they share nothing unguarded.
TEST_F(HostSession, RecallsFromAnotherThreadWhileTheUserWorksTheEditor) {
    std::atomic<bool> running{true};
    std::thread host([&] {
        for (int i = 0; running.load(); ++i) {
            if (i % 2)
                plugin->setProgram(0);
            else
                setChunk(chunk({0, static_cast<float>(i % 10), static_cast<float>(i % 4), 1, 1, 0}, "Host"));
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    for (int i = 0; i < 10; ++i) {
        window->click(CPoint(130, 175 + 40 * (i % 3)), kLButton);
        window->click(centre(editor->getPeakHoldButton()), kLButton);
        editor->idle();
        std::this_thread::sleep_for(std::chrono::milliseconds(3));
    }
    running = false;
    host.join();
    editor->idle();
    EXPECT_FLOAT_EQ(editor->getKModeGroup()->getValue(), plugin->getParameter(kParamKxx));
    EXPECT_EQ(background(), 134 + static_cast<int>(plugin->getParameter(kParamKxx)));
    EXPECT_FLOAT_EQ(editor->getPeakHoldButton()->getValue(), plugin->getParameter(kParamPeakhold));
    EXPECT_TRUE(editor->isRefreshRunning());
}

struct UserAction {
    const char* what;
    void (*act)(HostSession&, HeadlessWindow&, APluginEditor&);
    int updates;  // 1: the state changed, 0: it did not
};

class UserChange : public HostSession, public ::testing::WithParamInterface<UserAction> {};

TEST_P(UserChange, TellsTheHostOnlyWhenTheStateChanged) {
    const std::vector<unsigned char> before = ProgramFile::fromEffect(*plugin).toBytes();
    GetParam().act(*this, *window, *editor);
    EXPECT_EQ(displayUpdates.load(), GetParam().updates);
    EXPECT_EQ(ProgramFile::fromEffect(*plugin).toBytes() != before, GetParam().updates == 1);
    EXPECT_EQ(automations.load(), 0) << "a value was reported to the host";
}

INSTANTIATE_TEST_SUITE_P(
    Clicks, UserChange,
    ::testing::Values(
        UserAction{"K14", [](HostSession&, HeadlessWindow& w, APluginEditor&) { w.click(CPoint(130, 215), kLButton); },
                   1},
        UserAction{"MethodFirstButton",
                   [](HostSession&, HeadlessWindow& w, APluginEditor&) { w.click(CPoint(130, 335), kLButton); }, 1},
        UserAction{"PeakHold",
                   [](HostSession&, HeadlessWindow& w, APluginEditor& e) {
                       w.click(centreOf(e.getPeakHoldButton()), kLButton);
                   },
                   1},
        UserAction{"OversOS",
                   [](HostSession&, HeadlessWindow& w, APluginEditor&) {
                       w.queuePopupChoice(9);
                       w.click(CPoint(125, 560), kLButton);
                   },
                   1},
        UserAction{"OversSameEntry",
                   [](HostSession&, HeadlessWindow& w, APluginEditor&) {
                       w.queuePopupChoice(2);
                       w.click(CPoint(125, 560), kLButton);
                   },
                   0},
        UserAction{"CalibrationLeft",
                   [](HostSession&, HeadlessWindow& w, APluginEditor&) {
                       w.queuePopupChoice(1);
                       w.click(CPoint(125, 516), kLButton);
                   },
                   1},
        UserAction{"BpNoise",
                   [](HostSession&, HeadlessWindow& w, APluginEditor&) {
                       w.queuePopupChoice(0);
                       w.click(CPoint(130, 92), kLButton);
                   },
                   1},
        UserAction{"MenuDismissed",
                   [](HostSession&, HeadlessWindow& w, APluginEditor&) {
                       w.queuePopupCancel();
                       w.click(CPoint(130, 92), kLButton);
                   },
                   0},
        UserAction{"ReadoutClear",
                   [](HostSession&, HeadlessWindow& w, APluginEditor& e) {
                       w.click(centreOf(e.getReadout(APluginEditor::kPeakLeft)), kLButton);
                   },
                   0},
        UserAction{
            "ClipLamp",
            [](HostSession&, HeadlessWindow& w, APluginEditor& e) { w.click(centreOf(e.getClipLamp(0)), kLButton); },
            0}),
    [](const auto& testInfo) { return std::string(testInfo.param.what); });

TEST_F(HostSession, TheHostsOwnRecallsAreNotReportedBack) {
    plugin->setProgram(0);
    EXPECT_EQ(setChunk(chunk({0, 4, 2, 1, 1, 0}, "Session")), 1);
    plugin->setParameter(kParamKxx, 3.0f);
    editor->idle();
    EXPECT_EQ(displayUpdates.load(), 0);
}

}  // namespace

// The editor as a host drives it on a real X server: the host's parent window, open, idle, close,
// with audio running on another thread. Each test has its own Xvfb.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <future>
#include <memory>
#include <thread>
#include <vector>

#include "EffectFixture.h"
#include "HostCallback.h"
#include "TestSignal.h"
#include "XvfbServer.h"

// Last: Xlib's macros (None, Bool, Status) would break the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

int ignoreXErrors(Display*, XErrorEvent*) { return 0; }

class EditorHost : public ::testing::Test {
protected:
    void SetUp() override {
        if (!tvlm_test::XvfbServer::installed()) GTEST_SKIP() << "Xvfb is not installed";
        server = std::make_unique<tvlm_test::XvfbServer>(options);
        ASSERT_TRUE(server->running()) << "Xvfb did not start";
        display = XOpenDisplay(server->display().c_str());
        ASSERT_NE(display, nullptr);
        // The host's own connection: a parent destroyed under the editor must not end the test here.
        XSetErrorHandler(ignoreXErrors);
        parent = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 400, 700, 0, 0, 0);
        XMapWindow(display, parent);
        XSync(display, False);
        fx = EffectFixture::createRunningEffect(44100.0f, 512);
        ASSERT_TRUE(fx->isValid());
    }

    void TearDown() override {
        stopAudio();
        fx.reset();
        if (display) XCloseDisplay(display);
        server.reset();
    }

    void* parentHandle() const { return reinterpret_cast<void*>(static_cast<std::uintptr_t>(parent)); }

    std::vector<Window> children() {
        XSync(display, False);
        Window root = 0, up = 0, *list = nullptr;
        unsigned int count = 0;
        std::vector<Window> result;
        if (XQueryTree(display, parent, &root, &up, &list, &count)) {
            result.assign(list, list + count);
            if (list) XFree(list);
        }
        return result;
    }

    // The editor paints and tears down on its own connection; give it a moment to reach the server.
    bool childCountBecomes(std::size_t wanted) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        while (children().size() != wanted) {
            if (std::chrono::steady_clock::now() > end) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }

    void idleFor(std::chrono::milliseconds span) {
        const auto end = std::chrono::steady_clock::now() + span;
        while (std::chrono::steady_clock::now() < end) {
            fx->dispatch(effEditIdle);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    // Audio on its own thread, as a host's engine runs it, checked sample for sample.
    void startAudio() {
        audioRunning = true;
        audio = std::thread([this] {
            static const TestSignal signal(44100.0, 44100);
            std::vector<float> l(512), r(512);
            float* io[2] = {l.data(), r.data()};
            std::size_t pos = 0;
            while (audioRunning) {
                std::memcpy(l.data(), signal.channel(0) + pos, 512 * sizeof(float));
                std::memcpy(r.data(), signal.channel(1) + pos, 512 * sizeof(float));
                fx->processReplacing(io, io, 512);
                if (std::memcmp(l.data(), signal.channel(0) + pos, 512 * sizeof(float)) != 0 ||
                    std::memcmp(r.data(), signal.channel(1) + pos, 512 * sizeof(float)) != 0)
                    audioChanged = true;
                pos = pos + 1024 <= signal.frames() ? pos + 512 : 0;
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        });
    }

    void stopAudio() {
        audioRunning = false;
        if (audio.joinable()) audio.join();
    }

    tvlm_test::XvfbOptions options;
    std::unique_ptr<tvlm_test::XvfbServer> server;
    Display* display = nullptr;
    Window parent = 0;
    std::unique_ptr<HostedEffect> fx;
    std::thread audio;
    std::atomic<bool> audioRunning{false};
    std::atomic<bool> audioChanged{false};
};

TEST_F(EditorHost, OpensA157x645ChildOfTheHostsWindowAndCloseRemovesIt) {
    ASSERT_EQ(fx->dispatch(effEditOpen, 0, 0, parentHandle()), 1);
    ASSERT_TRUE(childCountBecomes(1));
    XWindowAttributes attributes;
    ASSERT_NE(XGetWindowAttributes(display, children().front(), &attributes), 0);
    EXPECT_EQ(attributes.width, 157);
    EXPECT_EQ(attributes.height, 645);
    const auto rect = fx->editorRect();
    ASSERT_TRUE(rect.has_value());
    EXPECT_EQ(rect->right - rect->left, 157);
    EXPECT_EQ(rect->bottom - rect->top, 645);
    idleFor(std::chrono::milliseconds(100));
    fx->dispatch(effEditClose);
    EXPECT_TRUE(childCountBecomes(0));
}

TEST_F(EditorHost, ReopenedWhileAudioRuns) {
    startAudio();
    for (int cycle = 0; cycle < 10; ++cycle) {
        ASSERT_EQ(fx->dispatch(effEditOpen, 0, 0, parentHandle()), 1) << "cycle " << cycle;
        idleFor(std::chrono::milliseconds(60));
        fx->dispatch(effEditClose);
        ASSERT_TRUE(childCountBecomes(0)) << "cycle " << cycle;
    }
    stopAudio();
    EXPECT_FALSE(audioChanged.load());
}

// Hosts do close an effect whose editor is still open.
TEST_F(EditorHost, EffectClosedWithTheEditorOpen) {
    startAudio();
    ASSERT_EQ(fx->dispatch(effEditOpen, 0, 0, parentHandle()), 1);
    idleFor(std::chrono::milliseconds(60));
    stopAudio();
    fx.reset();
    EXPECT_TRUE(childCountBecomes(0));
}

// Hosts also destroy their window first and send the close afterwards.
TEST_F(EditorHost, ParentDestroyedBeforeClose) {
    ASSERT_EQ(fx->dispatch(effEditOpen, 0, 0, parentHandle()), 1);
    idleFor(std::chrono::milliseconds(60));
    XDestroyWindow(display, parent);
    XSync(display, False);
    parent = 0;
    idleFor(std::chrono::milliseconds(60));
    fx->dispatch(effEditClose);
    // Still a working effect afterwards.
    EXPECT_EQ(fx->text(effGetEffectName).value_or(""), "Tarvelo Meter");
}

// Parents no window can be made in: the host hears 0 from effEditOpen, idle and close stay
// harmless, and a usable parent works afterwards.
TEST_F(EditorHost, UnusableParentAnswersZero) {
    const Window destroyed = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 10, 10, 0, 0, 0);
    XDestroyWindow(display, destroyed);
    XSync(display, False);
    const struct {
        const char* what;
        std::uintptr_t id;
    } cases[] = {{"unknown id", parent + 0x100000}, {"destroyed window", destroyed}, {"junk", 0x7fffffffu}};
    for (const auto& c : cases) {
        EXPECT_EQ(fx->dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(c.id)), 0) << c.what;
        idleFor(std::chrono::milliseconds(40));
        fx->dispatch(effEditClose);
        EXPECT_TRUE(children().empty()) << c.what;
    }
    EXPECT_EQ(fx->text(effGetEffectName).value_or(""), "Tarvelo Meter");
    ASSERT_EQ(fx->dispatch(effEditOpen, 0, 0, parentHandle()), 1);
    EXPECT_TRUE(childCountBecomes(1));
    fx->dispatch(effEditClose);
}

// A host that recalls the program (a MIDI program change) and restores chunks from its audio
// thread while the editor is open and the host's own thread idles and reopens it: the audio
// thread never waits for the editor, and the sanitizer build sees no race.
TEST_F(EditorHost, RecallFromTheAudioThreadWhileTheEditorIsOpen) {
    void* data = nullptr;
    ASSERT_EQ(fx->dispatch(effGetChunk, 0, 0, &data), 80);
    ASSERT_NE(data, nullptr);
    std::vector<unsigned char> chunks[2] = {std::vector<unsigned char>(80), std::vector<unsigned char>(80)};
    for (auto& chunk : chunks) std::memcpy(chunk.data(), data, 80);
    chunks[0][56 + 8] = 0x40;  // Kxx 2.0: K14
    chunks[1][56 + 8] = 0x40;
    chunks[1][56 + 9] = 0x40;  // Kxx 3.0: K12
    chunks[1][56] = 0x40;      // calibration 2.0, which a restore turns off
    ASSERT_EQ(fx->dispatch(effEditOpen, 0, 0, parentHandle()), 1);
    std::atomic<bool> running{true};
    std::atomic<long long> longestMicroseconds{0};
    std::atomic<int> recalls{0};
    std::atomic<bool> changed{false};
    std::thread audioThread([&] {
        static const TestSignal signal(44100.0, 44100);
        std::vector<float> l(512), r(512);
        float* io[2] = {l.data(), r.data()};
        std::size_t pos = 0;
        for (int block = 0; running.load(); ++block) {
            std::memcpy(l.data(), signal.channel(0) + pos, 512 * sizeof(float));
            std::memcpy(r.data(), signal.channel(1) + pos, 512 * sizeof(float));
            fx->processReplacing(io, io, 512);
            if (std::memcmp(l.data(), signal.channel(0) + pos, 512 * sizeof(float)) != 0 ||
                std::memcmp(r.data(), signal.channel(1) + pos, 512 * sizeof(float)) != 0)
                changed = true;
            pos = pos + 1024 <= signal.frames() ? pos + 512 : 0;
            const auto start = std::chrono::steady_clock::now();
            if (block % 3 == 0) {
                fx->dispatch(effSetProgram, 0, 0);
            } else {
                auto& chunk = chunks[block % 2];
                fx->dispatch(effSetChunk, 0, static_cast<VstIntPtr>(chunk.size()), chunk.data());
            }
            const long long took =
                std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count();
            if (took > longestMicroseconds.load()) longestMicroseconds = took;
            recalls.fetch_add(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });
    idleFor(std::chrono::milliseconds(600));
    fx->dispatch(effEditClose);
    ASSERT_EQ(fx->dispatch(effEditOpen, 0, 0, parentHandle()), 1);
    idleFor(std::chrono::milliseconds(600));
    running = false;
    audioThread.join();
    fx->dispatch(effEditClose);
    EXPECT_GT(recalls.load(), 20);
    // A recall that waited for the editor took 100 ms or more (the worker's stop); this is no timing
    // figure, only that nothing waited.
    EXPECT_LT(longestMicroseconds.load(), 80000) << "a recall on the audio thread waited for the editor";
    EXPECT_FALSE(changed.load());
    EXPECT_EQ(fx->getParameter(0), 0.0f);
}

// A change the user makes in the editor tells the host (which then marks its session modified),
// without handing it any value.
TEST_F(EditorHost, AClickThatChangesTheScaleTellsTheHost) {
    if (!tvlm_test::XvfbServer::toolInstalled("xdotool")) GTEST_SKIP() << "xdotool is not installed";
    ASSERT_EQ(fx->dispatch(effEditOpen, 0, 0, parentHandle()), 1);
    ASSERT_TRUE(childCountBecomes(1));
    idleFor(std::chrono::milliseconds(200));
    HostCallback::clearCounts();
    // The K14 button: the editor's child sits at the parent's origin, the parent at the root's.
    std::atomic<int> status{-1};
    std::thread user([&] { status = std::system("xdotool mousemove --sync 130 215 click 1"); });
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (HostCallback::requestCount(audioMasterUpdateDisplay) == 0 && std::chrono::steady_clock::now() < end)
        idleFor(std::chrono::milliseconds(20));
    user.join();
    ASSERT_EQ(status.load(), 0);
    idleFor(std::chrono::milliseconds(100));
    EXPECT_EQ(fx->getParameter(2), 2.0f) << "the click did not reach the K14 button";
    EXPECT_EQ(HostCallback::requestCount(audioMasterUpdateDisplay), 1);
    EXPECT_EQ(HostCallback::requestCount(audioMasterAutomate), 0);
    fx->dispatch(effEditClose);
}

// A host call that does not come back within the limit leaves the process hung: end it with a
// message rather than let the suite wait for its timeout.
void returnsWithin(std::chrono::milliseconds limit, const char* what, const std::function<void()>& call) {
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> returned = done->get_future();
    std::thread([done, call] {
        call();
        done->set_value();
    }).detach();
    if (returned.wait_for(limit) == std::future_status::ready) return;
    std::fprintf(stderr, "%s did not return within %lld ms: the host's thread hangs\n", what,
                 static_cast<long long>(limit.count()));
    std::fflush(stderr);
    std::_Exit(3);
}

std::atomic<int> hostIoErrors{0};
int countHostIoError(Display*) {
    hostIoErrors.fetch_add(1);
    return 0;
}

enum class ConnectionDeath { ServerKilled, ClientKilled };

class DeadConnection : public EditorHost, public ::testing::WithParamInterface<ConnectionDeath> {};

// The editor's connection dies under it, with the bars moving: every later request returns at
// once, and the host's own handlers and (when the server lives on) its connection are untouched.
TEST_P(DeadConnection, LeavesTheEditorHarmless) {
#if defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "libX11 releases a display lock it no longer holds while it reports a lost connection; "
                    "ThreadSanitizer flags that inside Xlib";
#endif
    XSetIOErrorHandler(countHostIoError);
    XSetIOErrorExitHandler(
        display, [](Display*, void*) {}, nullptr);
    hostIoErrors = 0;
    startAudio();
    ASSERT_EQ(fx->dispatch(effEditOpen, 0, 0, parentHandle()), 1);
    ASSERT_TRUE(childCountBecomes(1));
    const Window editorWindow = children().front();
    idleFor(std::chrono::milliseconds(200));

    if (GetParam() == ConnectionDeath::ServerKilled) {
        server->kill();
    } else {
        XKillClient(display, editorWindow);
        XSync(display, False);
    }
    returnsWithin(std::chrono::seconds(5), "effEditIdle after the connection died",
                  [this] { idleFor(std::chrono::milliseconds(300)); });
    returnsWithin(std::chrono::seconds(5), "effEditClose after the connection died",
                  [this] { fx->dispatch(effEditClose); });
    EXPECT_EQ(hostIoErrors.load(), 0) << "the loss of the editor's connection reached the host's handler";
    EXPECT_EQ(XSetErrorHandler(ignoreXErrors), &ignoreXErrors) << "the host's error handler was replaced";
    EXPECT_EQ(XSetIOErrorHandler(countHostIoError), &countHostIoError) << "the host's I/O error handler was replaced";
    if (GetParam() == ConnectionDeath::ClientKilled) {
        XWindowAttributes attributes;
        EXPECT_NE(XGetWindowAttributes(display, parent, &attributes), 0) << "the host's connection still works";
        EXPECT_EQ(hostIoErrors.load(), 0);
        // A new editor works on a new connection.
        ASSERT_EQ(fx->dispatch(effEditOpen, 0, 0, parentHandle()), 1);
        EXPECT_TRUE(childCountBecomes(1));
        fx->dispatch(effEditClose);
        EXPECT_TRUE(childCountBecomes(0));
    }
    stopAudio();
    fx.reset();
    if (GetParam() == ConnectionDeath::ServerKilled) {
        // The host learns of its own connection's loss through its own handler, as ever.
        XCloseDisplay(display);
        display = nullptr;
        EXPECT_GE(hostIoErrors.load(), 1);
    }
    XSetIOErrorHandler(nullptr);
}

INSTANTIATE_TEST_SUITE_P(EditorHost, DeadConnection,
                         ::testing::Values(ConnectionDeath::ServerKilled, ConnectionDeath::ClientKilled),
                         [](const ::testing::TestParamInfo<ConnectionDeath>& death) {
                             return std::string(death.param == ConnectionDeath::ServerKilled ? "ServerKilled"
                                                                                             : "ClientKilled");
                         });

// A 16-bit display (5-6-5 TrueColor) gets a window with the picture in it, as 24-bit ones do.
class EditorHost16 : public EditorHost {
protected:
    EditorHost16() { options.depth = 16; }
};

TEST_F(EditorHost16, OpensAWindowWithThePictureOnASixteenBitDisplay) {
    ASSERT_EQ(DefaultDepth(display, DefaultScreen(display)), 16);
    ASSERT_EQ(fx->dispatch(effEditOpen, 0, 0, parentHandle()), 1);
    ASSERT_TRUE(childCountBecomes(1));
    idleFor(std::chrono::milliseconds(300));
    // The background picture: many colours, none of it the parent's black.
    XImage* image = XGetImage(display, parent, 0, 0, 157, 645, AllPlanes, ZPixmap);
    ASSERT_NE(image, nullptr);
    int lit = 0;
    for (int y = 0; y < 645; y += 5)
        for (int x = 0; x < 157; x += 5) lit += XGetPixel(image, x, y) != 0 ? 1 : 0;
    XDestroyImage(image);
    EXPECT_GT(lit, 157 * 645 / 25 / 2);
    fx->dispatch(effEditClose);
}

// No fixed number of editors: every one gets a real window.
TEST_F(EditorHost, FortyEditorsOpenAtOnce) {
    std::vector<std::unique_ptr<HostedEffect>> effects;
    for (int i = 0; i < 40; ++i) {
        effects.push_back(EffectFixture::createRunningEffect(44100.0f, 512));
        ASSERT_TRUE(effects.back()->isValid());
        EXPECT_EQ(effects.back()->dispatch(effEditOpen, 0, 0, parentHandle()), 1) << "editor " << i + 1;
    }
    EXPECT_TRUE(childCountBecomes(40));
    for (auto& effect : effects) effect->dispatch(effEditClose);
    EXPECT_TRUE(childCountBecomes(0));
}

}  // namespace

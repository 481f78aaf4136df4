// The open editor: meter refresh, idle, clip lamps, readout clicks, menu actions, and a K-mode
// change while audio runs.
#if !defined(_WIN32)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <cstdio>
#include <thread>
#include <vector>

#include "BitmapId.h"
#include "CAPluginClipButton.h"
#include "CAPluginOptionMenu.h"
#include "CAPluginParamDisplay.h"
#include "CAPluginVuMeter.h"
#include "CRadioGroup.h"
#include "EditorFixture.h"
#include "MachineSettings.h"
#include "ProgramFile.h"

using namespace VSTGUI;

namespace {

class OpenEditor : public EditorFixture {
protected:
    void SetUp() override {
        EditorFixture::SetUp();
        openWindow();
    }
    MeterReadings& readings() { return editor->meterReadings; }
    void publish(int32_t bar, int32_t hold) {
        for (int k = 0; k < 4; ++k) {
            readings().holdPos[k].store(hold);
            readings().mergeBarPos(k, bar);
        }
        readings().ticksSincePublish.store(0);
    }
};

TEST_F(OpenEditor, BarPositionIsDrawnOnceAndConsumed) {
    publish(250, 300);
    ASSERT_TRUE(eventually([&] { return readings().barPos[0].load() == -1 && readings().barPos[3].load() == -1; }));
    EXPECT_EQ(editor->getBar(0)->levelPosition.load(), 250);
    EXPECT_EQ(editor->getBar(0)->holdPosition.load(), 300);
    // The bar's lit picture shows on the window from row 502 - 250 down.
    CBitmap* lit = editor->getBar(0)->getOnBitmap();
    EXPECT_EQ(window->pixel(40, 80 + 400), lit->getPixels().pixel(2, 400));
}

TEST_F(OpenEditor, BarsFallToZeroAfterTwoHundredMillisecondsWithoutPublication) {
    readings().maxLevel[0].store(838861);
    readings().oversCount[0].store(3);
    readings().correlationShown.store(1);
    publish(400, 450);
    const auto published = std::chrono::steady_clock::now();
    ASSERT_TRUE(eventually([&] { return editor->getBar(1)->levelPosition.load() == 400; }));
    // One refresh draws the four bars at 0 and then hides the correlation row.
    ASSERT_TRUE(eventually(
        [&] { return editor->getBar(3)->levelPosition.load() == 0 && readings().correlationShown.load() == 0; }));
    EXPECT_GE(std::chrono::steady_clock::now() - published, std::chrono::milliseconds(170));
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(readings().holdPos[k].load(), 0);
        EXPECT_EQ(editor->getBar(k)->holdPosition.load(), 0);
    }
    EXPECT_EQ(readings().maxLevel[0].load(), 838861);
    EXPECT_EQ(readings().oversCount[0].load(), 3);
}

TEST_F(OpenEditor, IdleShowsReadoutsInTheScalesReference) {
    const struct {
        float kxx;
        int32_t maxLevel;
        const char* text;
    } cases[] = {{0, 8388607, "0.0"}, {1, 838861, "0.0"}, {3, 8388607, "12.0"}, {2, 8388607, "14.0"}, {1, 0, "--"}};
    char text[CParamDisplay::kTextSize];
    for (const auto& c : cases) {
        plugin->applyParameter(kParamKxx, c.kxx);
        readings().maxLevel[2].store(c.maxLevel);
        readings().oversCount[1].store(12);
        editor->idle();
        CAPluginParamDisplay::formatLevel(editor->getReadout(2)->getValue(), text);
        EXPECT_STREQ(text, c.text) << c.kxx;
        CAPluginParamDisplay::formatCount(editor->getReadout(5)->getValue(), text);
        EXPECT_STREQ(text, "12");
    }
}

TEST_F(OpenEditor, ReadoutClicksClearCountsAboveAndMaximaBelow) {
    auto fill = [&] {
        for (auto& m : readings().maxLevel) m.store(1000);
        for (auto& o : readings().oversCount) o.store(7);
    };
    fill();
    window->click(centre(editor->getReadout(5)), kLButton);
    EXPECT_EQ(readings().oversCount[0].load(), 0);
    EXPECT_EQ(readings().oversCount[1].load(), 0);
    EXPECT_EQ(readings().maxLevel[0].load(), 1000);
    fill();
    window->click(centre(editor->getReadout(1)), kLButton);
    for (auto& m : readings().maxLevel) EXPECT_EQ(m.load(), 0);
    EXPECT_EQ(readings().oversCount[0].load(), 7);
    fill();
    window->click(centre(editor->getReadout(4)), kRButton);
    window->click(centre(editor->getReadout(0)), kRButton);
    EXPECT_EQ(readings().oversCount[0].load(), 7);
    EXPECT_EQ(readings().maxLevel[0].load(), 1000);
}

TEST_F(OpenEditor, CorrelationStripHidesItsLedsWhenDark) {
    readings().correlationShown.store(1);
    readings().correlationIndex.store(12.0f);
    editor->idle();
    CHorizontalSwitch* leds = editor->getCorrelationLeds();
    EXPECT_TRUE(editor->getCorrelationStrip()->isChild(leds));
    EXPECT_EQ(leds->getShownImage(), 12);
    readings().correlationShown.store(0);
    editor->idle();
    EXPECT_FALSE(editor->getCorrelationStrip()->isChild(leds));
    // The strip shows its unlit row.
    CBitmap* unlit = editor->getKeptBitmap(kBitmapCorrelationDark);
    for (int x : {3, 70, 137}) EXPECT_EQ(window->pixel(7 + x, 619), unlit->getPixels().pixel(x, 7)) << x;
    readings().correlationShown.store(1);
    readings().correlationIndex.store(5.0f);
    editor->idle();
    EXPECT_TRUE(editor->getCorrelationStrip()->isChild(leds));
    EXPECT_EQ(leds->getShownImage(), 5);
    // Closing while detached must not leak the switch (checked by the sanitizer builds).
    readings().correlationShown.store(0);
    editor->idle();
    editor->close();
}

TEST_F(EditorFixture, PendingClipLightsAtTheFirstIdleAfterOpen) {
    editor->meterReadings.clipPending[1].store(1);
    editor->idle();  // closed: nothing happens, the flag stays
    EXPECT_EQ(editor->meterReadings.clipPending[1].load(), 1);
    openWindow();
    editor->idle();
    EXPECT_FLOAT_EQ(editor->getClipLamp(1)->getValue(), 1.0f);
    EXPECT_FLOAT_EQ(editor->getClipLamp(0)->getValue(), 0.0f);
    EXPECT_EQ(editor->meterReadings.clipPending[1].load(), 0);
}

TEST_F(OpenEditor, ClickOnEitherLitLampPutsBothOutButADragOffKeepsBoth) {
    readings().clipPending[0].store(1);
    readings().clipPending[1].store(1);
    editor->idle();
    // Drag off the right lamp: both stay lit.
    window->scriptPointer(CPoint(60, 200), kLButton);  // where the held pointer goes next
    window->pressMouse(centre(editor->getClipLamp(1)), kLButton);
    window->releaseMouse(CPoint(60, 200), kLButton);
    EXPECT_FLOAT_EQ(editor->getClipLamp(0)->getValue(), 1.0f);
    EXPECT_FLOAT_EQ(editor->getClipLamp(1)->getValue(), 1.0f);
    window->click(centre(editor->getClipLamp(1)), kLButton);
    EXPECT_FLOAT_EQ(editor->getClipLamp(0)->getValue(), 0.0f);
    EXPECT_FLOAT_EQ(editor->getClipLamp(1)->getValue(), 0.0f);
    // A click on the dark lamp does not light anything.
    window->click(centre(editor->getClipLamp(0)), kLButton);
    EXPECT_FLOAT_EQ(editor->getClipLamp(1)->getValue(), 0.0f);
}

TEST_F(OpenEditor, LampSettersFromAnotherThreadWaitForIdle) {
    editor->setClipLampLeft(1.0f);  // user-interface thread: at once
    EXPECT_FLOAT_EQ(editor->getClipLamp(0)->getValue(), 1.0f);
    std::thread([&] { editor->setClipLampLeft(0.0f); }).join();
    EXPECT_FLOAT_EQ(editor->getClipLamp(0)->getValue(), 1.0f);
    editor->idle();
    EXPECT_FLOAT_EQ(editor->getClipLamp(0)->getValue(), 0.0f);
}

TEST_F(OpenEditor, ResumePutsOutBothLampsSuspendDoesNot) {
    readings().clipPending[0].store(1);
    readings().clipPending[1].store(1);
    editor->idle();
    plugin->suspend();
    editor->idle();
    EXPECT_FLOAT_EQ(editor->getClipLamp(0)->getValue(), 1.0f);
    EXPECT_FLOAT_EQ(editor->getClipLamp(1)->getValue(), 1.0f);
    plugin->resume();
    editor->idle();
    EXPECT_FLOAT_EQ(editor->getClipLamp(0)->getValue(), 0.0f);
    EXPECT_FLOAT_EQ(editor->getClipLamp(1)->getValue(), 0.0f);
}

TEST_F(OpenEditor, KButtonsAndSelectorsReachTheEffect) {
    window->click(centre(editor->getKModeGroup()) + CPoint(0, -50), kLButton);  // K20 at y 168..184
    EXPECT_FLOAT_EQ(plugin->getParameter(kParamKxx), 1.0f);
    EXPECT_EQ(idOf(editor->getFrame()->getBackground()), kBitmapBackgroundK20);
    window->click(CPoint(130, 175), kLButton);  // the lit K20 again: plain scale
    EXPECT_FLOAT_EQ(plugin->getParameter(kParamKxx), 0.0f);
    EXPECT_EQ(idOf(editor->getFrame()->getBackground()), kBitmapBackgroundPlain);
    // Overs "OS" from the list.
    window->queuePopupChoice(9);
    window->click(CPoint(125, 560), kLButton);
    EXPECT_FLOAT_EQ(plugin->getParameter(kParamOvers), 9.0f);
    window->click(CPoint(140, 570), kLButton);  // lower arrow
    EXPECT_FLOAT_EQ(plugin->getParameter(kParamOvers), 8.0f);
    window->click(centre(editor->getPeakHoldButton()), kLButton);
    EXPECT_FLOAT_EQ(plugin->getParameter(kParamPeakhold), 1.0f);
}

#if !defined(_WIN32)  // the stand-in helpers are shell scripts
// Menu actions through the pop-up list, with stand-in desktop helpers on a private PATH.
class MenuTest : public OpenEditor {
protected:
    void SetUp() override {
        OpenEditor::SetUp();
        dir =
            std::filesystem::temp_directory_path() / ("tvlm-menu-" + std::to_string(getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir / "bin");
        const char* path = std::getenv("PATH");
        savedPath = path ? path : "";
        setenv("PATH", (dir / "bin").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
    }
    void TearDown() override {
        OpenEditor::TearDown();
        setenv("PATH", savedPath.c_str(), 1);
        unsetenv("XDG_CONFIG_HOME");
        MachineSettings::overrideSystemFile({});
        std::filesystem::remove_all(dir);
    }
    void helper(const std::string& name, const std::string& body) {
        const auto p = dir / "bin" / name;
        std::filesystem::remove(p);
        std::ofstream(p) << "#!/bin/sh\nPATH=/usr/bin:/bin\n" << body << "\n";
        chmod(p.c_str(), 0755);
    }
    // A stand-in zenity: the file selection runs fileBody, a question runs questionBody, and
    // error boxes and questions are recorded (all arguments, one per line) in "errors" and
    // "questions".
    void zenity(const std::string& fileBody, const std::string& questionBody = "exit 1") {
        helper("zenity", "case \"$1\" in\n--error) printf '%s\\n' \"$@\" >> '" + (dir / "errors").string() +
                             "';;\n--question) printf '%s\\n' \"$@\" >> '" + (dir / "questions").string() + "'; " +
                             questionBody + ";;\n*) " + fileBody + ";;\nesac");
    }
    std::string recorded(const char* name) { return readAll(dir / name); }
    void choose(int32_t entry) {
        window->queuePopupChoice(entry);
        window->click(CPoint(130, 92), kLButton);
    }
    void expectNoActionChecks() {
        for (int32_t i = 2; i <= 4; ++i) EXPECT_FALSE(editor->getOptionMenu()->isCheckEntry(i)) << i;
    }

    static std::string readAll(const std::filesystem::path& p) {
        std::string text;
        if (std::FILE* in = std::fopen(p.c_str(), "rb")) {
            char buffer[4096];
            for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, in)) > 0;) text.append(buffer, n);
            std::fclose(in);
        }
        return text;
    }

    std::filesystem::path dir;
    std::string savedPath;
};

TEST_F(MenuTest, BpNoiseTogglesTheNoiseType) {
    ASSERT_FLOAT_EQ(plugin->getParameter(kParamNoiseType), 1.0f);
    choose(0);
    EXPECT_FLOAT_EQ(plugin->getParameter(kParamNoiseType), 0.0f);
    EXPECT_FALSE(editor->getOptionMenu()->isCheckEntry(0));
    choose(0);
    EXPECT_FLOAT_EQ(plugin->getParameter(kParamNoiseType), 1.0f);
    EXPECT_TRUE(editor->getOptionMenu()->isCheckEntry(0));
    EXPECT_TRUE(window->lastPopup()->isSeparator(1));
    EXPECT_EQ(window->lastPopup()->getAnchor(), CPoint(122, 86));
}

TEST_F(MenuTest, HelpOpensTheManualNamedInTheMachineSettings) {
    const auto settings = dir / "tarvelo-meter.conf";
    const std::string manual = "/usr/share/doc/tarvelo meter/manual/index.html";
    std::ofstream(settings) << "Help_file=" << manual << "\n";
    MachineSettings::overrideSystemFile(settings.string());
    helper("xdg-open", "printf '%s\\n' \"$#:$1\" > '" + (dir / "opened").string() + "'");
    choose(4);
    ASSERT_TRUE(eventually([&] { return std::filesystem::exists(dir / "opened"); }));
    std::string line;
    std::getline(std::ifstream(dir / "opened"), line);
    EXPECT_EQ(line, "1:" + manual);
    expectNoActionChecks();
}

TEST_F(MenuTest, HelpWithoutSettingDoesNothing) {
    MachineSettings::overrideSystemFile((dir / "missing.conf").string());
    helper("xdg-open", "touch '" + (dir / "opened").string() + "'");
    choose(4);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(std::filesystem::exists(dir / "opened"));
    expectNoActionChecks();
}

TEST_F(MenuTest, SaveAndLoadThroughTheFileDialog) {
    const auto file = dir / "my program";  // typed without an extension
    helper("zenity", "echo '" + file.string() + "'");
    plugin->applyParameter(kParamCalibration, 1.0f);
    plugin->applyParameter(kParamKxx, 3.0f);
    plugin->applyParameter(kParamOvers, 4.0f);
    choose(3);
    ASSERT_TRUE(std::filesystem::exists(file.string() + ".fxp"));
    expectNoActionChecks();

    plugin->applyParameter(kParamCalibration, 0.0f);
    plugin->applyParameter(kParamKxx, 0.0f);
    plugin->applyParameter(kParamOvers, 2.0f);
    helper("zenity", "echo '" + file.string() + ".fxp'");
    choose(2);
    EXPECT_FLOAT_EQ(plugin->getParameter(kParamCalibration), 1.0f);
    EXPECT_FLOAT_EQ(plugin->getParameter(kParamKxx), 3.0f);
    EXPECT_FLOAT_EQ(plugin->getParameter(kParamOvers), 4.0f);
    EXPECT_EQ(idOf(editor->getFrame()->getBackground()), kBitmapBackgroundK12);
    EXPECT_FLOAT_EQ(editor->getKModeGroup()->getValue(), 3.0f);
    expectNoActionChecks();
}

TEST_F(MenuTest, WithoutADialogTheDefaultFileIsUsed) {
    plugin->applyParameter(kParamOvers, 7.0f);
    choose(3);
    const auto defaultFile = dir / "config" / "tarvelo-meter" / "TarveloMeter.fxp";
    ASSERT_TRUE(std::filesystem::exists(defaultFile));
    EXPECT_EQ(CAPluginOptionMenu::defaultProgramPath(), defaultFile.string());
    plugin->applyParameter(kParamOvers, 1.0f);
    choose(2);
    EXPECT_FLOAT_EQ(plugin->getParameter(kParamOvers), 7.0f);
}

TEST_F(MenuTest, ABadFileOrACancelChangesNothing) {
    const auto bad = dir / "bad.fxp";
    ProgramFile other;
    auto bytes = other.toBytes();
    bytes[16] = 'X';  // another plug-in's id
    std::ofstream(bad, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    helper("zenity", "echo '" + bad.string() + "'");
    plugin->applyParameter(kParamOvers, 5.0f);
    ::testing::internal::CaptureStderr();
    choose(2);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("bad.fxp"), std::string::npos) << err;
    EXPECT_FLOAT_EQ(plugin->getParameter(kParamOvers), 5.0f);
    helper("zenity", "exit 1");
    choose(2);
    choose(3);
    EXPECT_FLOAT_EQ(plugin->getParameter(kParamOvers), 5.0f);
    EXPECT_FALSE(std::filesystem::exists(dir / "config"));
}

// A dialog that is installed but gives no answer must neither save nor load the default file
// (that one is for desktops without any dialog program), and the user is told.
TEST_F(MenuTest, AFailingDialogSavesAndLoadsNothingAndSaysSo) {
    const auto defaultFile = dir / "config" / "tarvelo-meter" / "TarveloMeter.fxp";
    plugin->applyParameter(kParamOvers, 7.0f);
    choose(3);  // no dialog program yet: the default file
    ASSERT_TRUE(std::filesystem::exists(defaultFile));
    const std::string saved = readAll(defaultFile);
    for (const char* body : {"kill -9 $$", "exit 5", "exit 255"}) {
        zenity(body);
        std::filesystem::remove(dir / "errors");
        plugin->applyParameter(kParamOvers, 3.0f);
        ::testing::internal::CaptureStderr();
        choose(3);
        choose(2);
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(readAll(defaultFile), saved) << body;
        EXPECT_FLOAT_EQ(plugin->getParameter(kParamOvers), 3.0f) << body;
        const std::string errors = recorded("errors");
        EXPECT_NE(errors.find("the program was not saved"), std::string::npos) << body << errors;
        EXPECT_NE(errors.find("no program was loaded"), std::string::npos) << body << errors;
        EXPECT_NE(err.find("The file dialog failed"), std::string::npos) << body << err;
    }
}

// The dialog confirmed the name as typed; the name with ".fxp" added is asked about again.
TEST_F(MenuTest, SaveAsksBeforeReplacingTheNameWithItsExtension) {
    const auto song = dir / "song.fxp";
    std::ofstream(song) << "keep me";
    zenity("echo '" + (dir / "song").string() + "'", "exit 1");
    choose(3);
    EXPECT_EQ(readAll(song), "keep me");
    EXPECT_NE(recorded("questions").find(song.string()), std::string::npos) << recorded("questions");
    zenity("echo '" + (dir / "song").string() + "'", "exit 0");
    choose(3);
    EXPECT_EQ(std::filesystem::file_size(song), ProgramFile::kFileBytes);
    EXPECT_FALSE(std::filesystem::exists(dir / "song"));
    // A new name is not asked about.
    std::filesystem::remove(dir / "questions");
    zenity("echo '" + (dir / "fresh").string() + "'", "exit 1");
    choose(3);
    EXPECT_TRUE(std::filesystem::exists(dir / "fresh.fxp"));
    EXPECT_FALSE(std::filesystem::exists(dir / "questions"));
    expectNoActionChecks();
}

// Folders are refused, and every failed save is shown in an error box as well as on standard
// error; a link is saved through, its target keeping its mode.
TEST_F(MenuTest, SaveRefusesFoldersShowsFailuresAndWritesThroughLinks) {
    std::filesystem::create_directories(dir / "folder");
    const struct {
        std::filesystem::path chosen;
        const char* reason;
    } failures[] = {{dir / "folder", "is a folder"}, {dir / "missing" / "x.fxp", "missing"}};
    for (const auto& c : failures) {
        zenity("echo '" + c.chosen.string() + "'");
        std::filesystem::remove(dir / "errors");
        ::testing::internal::CaptureStderr();
        choose(3);
        const std::string err = ::testing::internal::GetCapturedStderr();
        const std::string errors = recorded("errors");
        EXPECT_NE(errors.find("Program not saved"), std::string::npos) << c.chosen << errors;
        EXPECT_NE(errors.find(c.reason), std::string::npos) << c.chosen << errors;
        EXPECT_NE(err.find("Program not saved"), std::string::npos) << c.chosen << err;
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "folder.fxp"));
    EXPECT_TRUE(std::filesystem::is_empty(dir / "folder"));

    std::filesystem::create_directories(dir / "real");
    std::ofstream(dir / "real" / "p.fxp") << "old";
    ASSERT_EQ(chmod((dir / "real" / "p.fxp").c_str(), 0640), 0);
    std::filesystem::create_symlink(dir / "real" / "p.fxp", dir / "p.fxp");
    zenity("echo '" + (dir / "p.fxp").string() + "'");
    choose(3);
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "p.fxp"));
    EXPECT_EQ(std::filesystem::file_size(dir / "real" / "p.fxp"), ProgramFile::kFileBytes);
    struct stat st {};
    ASSERT_EQ(stat((dir / "real" / "p.fxp").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

// Loading a FIFO returns at once with a message; the watchdog plays the writer so that a load
// that blocks fails the test instead of hanging it.
TEST_F(MenuTest, LoadRefusesAFifoAtOnce) {
    const auto fifo = dir / "pipe.fxp";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    zenity("echo '" + fifo.string() + "'");
    std::atomic<bool> done{false};
    std::thread watchdog([&] {
        for (int i = 0; i < 300 && !done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (done) return;
        const int fd = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) close(fd);
    });
    const auto start = std::chrono::steady_clock::now();
    ::testing::internal::CaptureStderr();
    choose(2);
    const std::string err = ::testing::internal::GetCapturedStderr();
    done = true;
    watchdog.join();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    EXPECT_NE(recorded("errors").find("not a regular file"), std::string::npos) << recorded("errors");
    EXPECT_NE(err.find(fifo.string()), std::string::npos) << err;
}

// Help that cannot show the manual (no browser: xdg-open answers 3) says so, naming the manual.
TEST_F(MenuTest, HelpThatCannotOpenTheManualSaysSo) {
    const auto settings = dir / "tarvelo-meter.conf";
    const std::string manual = "/usr/share/doc/tarvelo-meter/manual/index.html";
    std::ofstream(settings) << "Help_file=" << manual << "\n";
    MachineSettings::overrideSystemFile(settings.string());
    helper("xdg-open", "exit 3");
    zenity("exit 1");
    ::testing::internal::CaptureStderr();
    choose(4);
    const bool shown = eventually([&] { return recorded("errors").find(manual) != std::string::npos; });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(shown) << recorded("errors");
    EXPECT_NE(recorded("errors").find("no program to show it was found"), std::string::npos) << recorded("errors");
    EXPECT_NE(err.find(manual), std::string::npos) << err;
    expectNoActionChecks();
}

#endif  // !_WIN32

// Audio keeps publishing while the user flips the K scale, clears the readouts, the host idles
// and a host thread resets the lamps: the sanitizer builds check this for races.
TEST_F(OpenEditor, KModeChangesAndReadoutClicksWhileAudioRuns) {
    std::atomic<bool> running{true};
    std::thread audio([&] {
        std::vector<float> l(256), r(256);
        float* ins[2] = {l.data(), r.data()};
        float* outs[2] = {l.data(), r.data()};
        int n = 0;
        while (running.load()) {
            for (int i = 0; i < 256; ++i, ++n) {
                l[static_cast<std::size_t>(i)] = (n % 200 < 3) ? 1.0f : 0.3f * static_cast<float>(std::sin(n * 0.05));
                r[static_cast<std::size_t>(i)] = -l[static_cast<std::size_t>(i)];
            }
            plugin->processReplacing(ins, outs, 256);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });
    std::thread resets([&] {
        while (running.load()) {
            editor->setClipLampLeft(0.0f);
            editor->setClipLampRight(0.0f);
            std::this_thread::sleep_for(std::chrono::milliseconds(7));
        }
    });
    for (int i = 0; i < 8; ++i) {
        window->click(CPoint(130, 175 + 40 * (i % 3)), kLButton);
        window->click(centre(editor->getReadout(i % 6)), kLButton);  // clears counts or maxima
        for (int j = 0; j < 5; ++j) {
            editor->idle();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    editor->close();
    openWindow();
    editor->idle();
    running.store(false);
    audio.join();
    resets.join();
    EXPECT_TRUE(editor->isRefreshRunning());
}

}  // namespace

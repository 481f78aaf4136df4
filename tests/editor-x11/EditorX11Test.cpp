// The module as a host loads it (dlopen, VSTPluginMain), its editor opened into a real X11 parent
// window on a private Xvfb server and clicked with xdotool.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "APlugin.h"
#include "RealTimeFeeder.h"
#include "APluginEditor.h"
#include "CFrame.h"
#include "VstAbi.h"
#include "backend/HeadlessWindow.h"

// Last: Xlib defines macros (None, Bool, Status) that clash with other headers.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

extern char** environ;

namespace {

VstIntPtr hostCallback(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float) {
    return opcode == audioMasterVersion ? 2400 : 0;
}

bool onPath(const char* name) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "";
    std::size_t start = 0;
    while (start <= dirs.size()) {
        std::size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        if (access((dirs.substr(start, end - start) + "/" + name).c_str(), X_OK) == 0) return true;
        start = end + 1;
    }
    return false;
}

pid_t spawn(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    return posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) == 0 ? pid : -1;
}

long residentKiB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    return 0;
}

class X11Editor : public ::testing::Test {
protected:
    void SetUp() override {
        if (!onPath("Xvfb")) GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb); X11 editor tests skipped";
        if (!onPath("xdotool")) GTEST_SKIP() << "xdotool is not installed; X11 editor tests skipped";
        for (int n = 90 + static_cast<int>(getpid() % 400); n < 1000 && server <= 0; ++n) {
            struct stat st {};
            char lock[64], socket[64], name[16];
            std::snprintf(lock, sizeof lock, "/tmp/.X%d-lock", n);
            std::snprintf(socket, sizeof socket, "/tmp/.X11-unix/X%d", n);
            if (stat(lock, &st) == 0 || stat(socket, &st) == 0) continue;
            std::snprintf(name, sizeof name, ":%d", n);
            displayName = name;
            server = spawn({"Xvfb", displayName, "-screen", "0", "400x700x24", "-nolisten", "tcp"});
        }
        ASSERT_GT(server, 0) << "could not start Xvfb";
        for (int i = 0; i < 200 && !display; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
            display = XOpenDisplay(displayName.c_str());
        }
        ASSERT_NE(display, nullptr) << "Xvfb on " << displayName << " did not come up";
        setenv("DISPLAY", displayName.c_str(), 1);
        parent = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 157, 645, 0, 0, 0);
        XMapWindow(display, parent);
        XSync(display, False);

        module = dlopen(TVLM_MODULE_PATH, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(module, nullptr) << dlerror();
        auto entry = reinterpret_cast<AEffect* (*)(audioMasterCallback)>(dlsym(module, "VSTPluginMain"));
        ASSERT_NE(entry, nullptr);
        effect = entry(hostCallback);
        ASSERT_NE(effect, nullptr);
        dispatch(effOpen);
        dispatch(effSetSampleRate, 0, 0, nullptr, 44100.0f);
        dispatch(effSetBlockSize, 0, 512);
        dispatch(effMainsChanged, 0, 1);
    }
    void TearDown() override {
        stopAudio();
        if (effect) {
            dispatch(effEditClose);
            dispatch(effMainsChanged, 0, 0);
            dispatch(effClose);
        }
        if (module) dlclose(module);
        if (display) XCloseDisplay(display);
        if (server > 0) {
            kill(server, SIGTERM);
            waitpid(server, nullptr, 0);
        }
    }

    VstIntPtr dispatch(VstInt32 op, VstInt32 index = 0, VstIntPtr value = 0, void* ptr = nullptr, float opt = 0.0f) {
        return effect->dispatcher(effect, op, index, value, ptr, opt);
    }
    void openEditor() {
        ASSERT_EQ(dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(static_cast<std::uintptr_t>(parent))), 1);
        idleFor(300);
    }
    void idleFor(int ms) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < end) {
            dispatch(effEditIdle);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    // xdotool runs while the host keeps idling, as a host's event loop would.
    void click(int x, int y) {
        const pid_t tool =
            spawn({"xdotool", "mousemove", "--sync", std::to_string(x), std::to_string(y), "click", "1"});
        ASSERT_GT(tool, 0);
        int status = 0;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (waitpid(tool, &status, WNOHANG) == 0 && std::chrono::steady_clock::now() < end) {
            dispatch(effEditIdle);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        idleFor(200);
    }
    void startAudio(bool overs) {
        audio = std::make_unique<RealTimeFeeder>(effect, [overs](long n, float& l, float& r) {
            const float s = 0.5f * static_cast<float>(std::sin(static_cast<double>(n) * 0.0627));
            const bool over = overs && n % 4410 < 4;
            l = over ? 1.0f : s;
            r = over ? -1.0f : s * 0.8f;
        });
    }
    void stopAudio() { audio.reset(); }
    // Red pixels in a 27 x 14 lamp at x, y.
    int redPixels(int x, int y) {
        XImage* image = XGetImage(display, parent, x, y, 27, 14, AllPlanes, ZPixmap);
        if (!image) return 0;
        int count = 0;
        for (int j = 0; j < 14; ++j)
            for (int i = 0; i < 27; ++i) count += reddish(static_cast<uint32_t>(XGetPixel(image, i, j))) ? 1 : 0;
        XDestroyImage(image);
        return count;
    }
    static bool reddish(uint32_t p) { return ((p >> 16) & 0xFF) > 150 && ((p >> 8) & 0xFF) < 110; }

    pid_t server = -1;
    std::string displayName;
    Display* display = nullptr;
    Window parent = 0;
    void* module = nullptr;
    AEffect* effect = nullptr;
    std::unique_ptr<RealTimeFeeder> audio;
};

TEST_F(X11Editor, ClicksOnSelectorArrowKButtonAndLitLamp) {
    openEditor();
    ASSERT_FLOAT_EQ(effect->getParameter(effect, kParamCalibration), 0.0f);
    click(121 + 22, 507 + 5);  // calibration selector, upper arrow
    EXPECT_FLOAT_EQ(effect->getParameter(effect, kParamCalibration), 1.0f);
    click(121 + 22, 507 + 17);  // lower arrow back to "Off"
    EXPECT_FLOAT_EQ(effect->getParameter(effect, kParamCalibration), 0.0f);

    click(134, 208 + 8);  // K14
    EXPECT_FLOAT_EQ(effect->getParameter(effect, kParamKxx), 2.0f);
    click(136, 208 + 10);  // the lit K14 again (moved a little: xdotool waits for a real move)
    EXPECT_FLOAT_EQ(effect->getParameter(effect, kParamKxx), 0.0f);

    startAudio(true);
    idleFor(400);
    stopAudio();
    idleFor(100);
    ASSERT_GT(redPixels(6, 40), 40);
    ASSERT_GT(redPixels(86, 40), 40);
    click(19, 47);  // left lamp: both go out
    EXPECT_LT(redPixels(6, 40), 10);
    EXPECT_LT(redPixels(86, 40), 10);
}

TEST_F(X11Editor, WindowMatchesTheHeadlessRendering) {
    openEditor();
    idleFor(300);  // no audio: the bars are drawn empty after 200 ms
    XImage* image = XGetImage(display, parent, 0, 0, 157, 645, AllPlanes, ZPixmap);
    ASSERT_NE(image, nullptr);

    auto headless = std::make_unique<APlugin>(hostCallback);
    APluginEditor* editor = headless->getPluginEditor();
    ASSERT_TRUE(editor->open(nullptr));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    editor->idle();
    auto* window = dynamic_cast<VSTGUI::HeadlessWindow*>(editor->getFrame()->getPlatformWindow());
    ASSERT_NE(window, nullptr);
    const VSTGUI::PixelSurface reference = window->snapshot();
    int differing = 0;
    for (int y = 0; y < 645; ++y)
        for (int x = 0; x < 157; ++x)
            if ((static_cast<uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFFu) != (reference.pixel(x, y) & 0xFFFFFFu))
                ++differing;
    XDestroyImage(image);
    EXPECT_EQ(differing, 0);
}

TEST_F(X11Editor, HundredOpenCloseCyclesWithAudioRunning) {
    startAudio(true);
    openEditor();
    dispatch(effEditClose);
    const long before = residentKiB();
    for (int i = 0; i < 100; ++i) {
        ASSERT_EQ(dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(static_cast<std::uintptr_t>(parent))), 1);
        for (int j = 0; j < 3; ++j) {
            dispatch(effEditIdle);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        dispatch(effEditClose);
    }
    const long after = residentKiB();
    stopAudio();
#if defined(TVLM_SANITIZER_BUILD)
    // Sanitizers keep freed memory in quarantine, so resident size says nothing there; the leak
    // checker at exit covers that build.
    (void)before;
    (void)after;
#else
    EXPECT_LT(after - before, 8 * 1024) << "resident memory grew from " << before << " KiB to " << after << " KiB";
#endif
}

}  // namespace

// The module as a host that scans or reloads plug-ins meets it: loaded, its editor opened in a
// real X11 window with audio running, closed, and unloaded, two hundred times, in a process of
// its own per case (the module must not be loaded already, and one pinned in memory stays so).
#include <dirent.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "HostCallback.h"
#include "HostedEffect.h"
#include "ModuleUnderTest.h"
#include "RealTimeFeeder.h"
#include "XvfbServer.h"

// Last: Xlib's macros (None, Bool, Status) would break the headers above.
#include <X11/Xlib.h>

namespace {

int ignoreXErrors(Display*, XErrorEvent*) { return 0; }

std::size_t entriesIn(const char* folder) {
    std::size_t count = 0;
    if (DIR* dir = opendir(folder)) {
        while (dirent* e = readdir(dir))
            if (e->d_name[0] != '.') ++count;
        closedir(dir);
    }
    return count;
}

// A host's handler that chains onto the one it found, as toolkits do.
XErrorHandler chainedTo = nullptr;
std::atomic<int> chainedCalls{0};
int chainingHostHandler(Display* display, XErrorEvent* event) {
    chainedCalls.fetch_add(1);
    return chainedTo ? chainedTo(display, event) : 0;
}

// An error on the host's own connection.
void provokeHostError(Display* display) {
    XWindowAttributes attributes;
    XGetWindowAttributes(display, 0x3fffff0, &attributes);
    XSync(display, False);
}

// The module loaded, its editor opened in a real window with audio running, closed, and the
// module unloaded, cycles times, as a host that scans or reloads plug-ins does. With the host's
// handler pushed on top of ours around the close (and popped after), the host then raises errors
// on its own connection after every unload. Answers what went wrong, or nothing when every cycle
// went well and the descriptors and threads are back where they started.
std::string loadUnloadCycles(bool hostHandlerOnTop, int cycles) {
    tvlm_test::XvfbServer server;
    if (!server.running()) return "Xvfb did not start";
    Display* host = XOpenDisplay(server.display().c_str());
    if (!host) return "no host connection";
    XSetErrorHandler(ignoreXErrors);
    const Window parent = XCreateSimpleWindow(host, DefaultRootWindow(host), 0, 0, 400, 700, 0, 0, 0);
    XMapWindow(host, parent);
    XSync(host, False);
    void* parentHandle = reinterpret_cast<void*>(static_cast<std::uintptr_t>(parent));
    std::size_t fds = 0, threads = 0;
    for (int cycle = 0; cycle <= cycles; ++cycle) {
        const std::string at = "cycle " + std::to_string(cycle) + ": ";
        void* module = dlopen(ModuleUnderTest::path(), RTLD_NOW | RTLD_LOCAL);
        if (!module) return at + dlerror();
        auto entry = reinterpret_cast<AEffect* (*)(audioMasterCallback)>(dlsym(module, "VSTPluginMain"));
        AEffect* effect = entry ? entry(HostCallback::answer) : nullptr;
        if (!effect) return at + "no effect";
        bool opened = false;
        {
            HostedEffect fx(effect);
            fx.open();
            fx.setSampleRate(44100.0f);
            fx.setBlockSize(512);
            fx.resume();
            RealTimeFeeder audio(effect, [](long n, float& l, float& r) {
                l = static_cast<float>(0.5 * std::sin(0.05 * static_cast<double>(n)));
                r = -l;
            });
            opened = fx.dispatch(effEditOpen, 0, 0, parentHandle) == 1;
            for (int i = 0; i < 3; ++i) {
                fx.dispatch(effEditIdle);
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            XErrorHandler saved = nullptr;
            if (hostHandlerOnTop) {
                saved = XSetErrorHandler(chainingHostHandler);
                chainedTo = saved;
            }
            fx.dispatch(effEditClose);
            if (hostHandlerOnTop) {
                provokeHostError(host);
                XSetErrorHandler(saved);
            }
            audio.stop();
        }
        dlclose(module);
        if (!opened) return at + "effEditOpen answered 0";
        // Whatever handler is current now, and whatever the host chains to, must still be there.
        const int calls = chainedCalls.load();
        if (hostHandlerOnTop) XSetErrorHandler(chainingHostHandler);
        provokeHostError(host);
        if (hostHandlerOnTop) {
            XSetErrorHandler(chainedTo);
            if (chainedCalls.load() != calls + 1) return at + "the host's handler was not called";
        } else if (dlopen(ModuleUnderTest::path(), RTLD_NOW | RTLD_NOLOAD)) {
            return at + "the module stayed loaded although nothing referred to it";
        }
        if (cycle == 0) {
            // Counted after one cycle: libraries the module pulls in stay loaded with what they keep.
            fds = entriesIn("/proc/self/fd");
            threads = entriesIn("/proc/self/task");
        }
    }
    const std::size_t fdsAfter = entriesIn("/proc/self/fd");
    const std::size_t threadsAfter = entriesIn("/proc/self/task");
    XCloseDisplay(host);
    if (fdsAfter != fds || threadsAfter != threads)
        return "descriptors " + std::to_string(fds) + " -> " + std::to_string(fdsAfter) + ", threads " +
               std::to_string(threads) + " -> " + std::to_string(threadsAfter);
    return {};
}

// Ends the process (a death test's child): the server is gone by then, so nothing holds the
// test's status pipe open.
[[noreturn]] void runCyclesAndExit(bool hostHandlerOnTop, int cycles) {
    const std::string failure = loadUnloadCycles(hostHandlerOnTop, cycles);
    if (!failure.empty()) std::fprintf(stderr, "%s\n", failure.c_str());
    std::fflush(stderr);
    std::_Exit(failure.empty() ? 0 : 1);
}

class EditorModuleCycles : public ::testing::TestWithParam<bool> {};

// In a process of its own: the module must not be loaded already, and a pinned module stays.
TEST_P(EditorModuleCycles, TwoHundredLoadOpenCloseUnload) {
    if (!tvlm_test::XvfbServer::installed()) GTEST_SKIP() << "Xvfb is not installed";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(runCyclesAndExit(GetParam(), 200), ::testing::ExitedWithCode(0), "");
}

INSTANTIATE_TEST_SUITE_P(EditorHost, EditorModuleCycles, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& onTop) {
                             return std::string(onTop.param ? "HostHandlerPushedAroundClose" : "HandlersLeftAlone");
                         });

}  // namespace

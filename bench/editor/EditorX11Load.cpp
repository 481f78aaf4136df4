// The real window's cost: the module loaded as a host loads it, its editor in an X11 window on a
// private Xvfb, 10 s of audio in real time with the bars moving, the host idling at 30 Hz. Reports
// the CPU time of the editor's threads (the host's idle thread and the module's own threads) as a
// share of one core: the module's threads (refresh worker, the window's watcher) whole, the host's
// thread for the time it spends inside effEditIdle (its own 30 Hz wake-ups would be there with
// any plug-in; the whole thread is reported too). The audio thread is measured apart, and so is a
// thread of the tool's own that only sleeps 20 ms at a time (the wake-up floor of any 50 Hz
// refresh under the same load). Run twice in one go: with the window shown, and with the host's
// window unmapped (a host hiding the plug-in window instead of closing the editor).
//
// Modules named after the benchmark flags are measured instead of the one built here, in turns
// (shown, then hidden, module after module), --rounds=N times over, so that an old and a new
// build meet the same machine load:
//   tvlm_editor_x11_load --rounds=3 old/TarveloMeter.so build/release/TarveloMeter.so
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <dlfcn.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "RealTimeFeeder.h"
#include "VstAbi.h"

#include <X11/Xlib.h>

extern char** environ;

namespace {

VstIntPtr host(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float) {
    return opcode == audioMasterVersion ? 2400 : 0;
}

std::set<long> threadIds() {
    std::set<long> ids;
    if (DIR* dir = opendir("/proc/self/task")) {
        while (dirent* e = readdir(dir))
            if (e->d_name[0] != '.') ids.insert(std::atol(e->d_name));
        closedir(dir);
    }
    return ids;
}

// Time one thread spent on a processor, in seconds: the scheduler's own count in nanoseconds (the
// clock-tick counts of /proc/.../stat are too coarse for a share this small).
double threadCpu(long tid) {
    char path[64];
    std::snprintf(path, sizeof path, "/proc/self/task/%ld/schedstat", tid);
    std::FILE* in = std::fopen(path, "r");
    if (!in) return 0.0;
    unsigned long long onCpu = 0;
    const int read = std::fscanf(in, "%llu", &onCpu);
    std::fclose(in);
    return read == 1 ? static_cast<double>(onCpu) * 1e-9 : 0.0;
}

// Context switches of one thread so far: given up (waits, sleeps) and taken away (preempted).
struct Switches {
    long voluntary = 0;
    long preempted = 0;
};

Switches threadSwitches(long tid) {
    char path[64];
    std::snprintf(path, sizeof path, "/proc/self/task/%ld/status", tid);
    Switches switches;
    std::FILE* in = std::fopen(path, "r");
    if (!in) return switches;
    char line[256];
    while (std::fgets(line, sizeof line, in)) {
        std::sscanf(line, "voluntary_ctxt_switches: %ld", &switches.voluntary);
        std::sscanf(line, "nonvoluntary_ctxt_switches: %ld", &switches.preempted);
    }
    std::fclose(in);
    return switches;
}

// The calling thread's own processor time, in seconds.
double ownCpu() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

void X11WindowTenSeconds(benchmark::State& state, const std::string& modulePath, bool hidden) {
    char name[16];
    pid_t server = -1;
    for (int n = 500 + static_cast<int>(getpid() % 400); n < 1000 && server < 0; ++n) {
        char lock[64];
        std::snprintf(lock, sizeof lock, "/tmp/.X%d-lock", n);
        struct stat st {};
        if (stat(lock, &st) == 0) continue;
        std::snprintf(name, sizeof name, ":%d", n);
        const char* argv[] = {"Xvfb", name, "-screen", "0", "400x700x24", "-nolisten", "tcp", nullptr};
        if (posix_spawnp(&server, "Xvfb", nullptr, nullptr, const_cast<char**>(argv), environ) != 0) server = -1;
        break;
    }
    if (server < 0) {
        state.SkipWithError("Xvfb not available");
        return;
    }
    Display* display = nullptr;
    for (int i = 0; i < 200 && !display; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
        display = XOpenDisplay(name);
    }
    if (!display) {
        kill(server, SIGTERM);
        waitpid(server, nullptr, 0);
        state.SkipWithError("Xvfb did not start");
        return;
    }
    setenv("DISPLAY", name, 1);
    const Window parent = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 157, 645, 0, 0, 0);
    XMapWindow(display, parent);
    XSync(display, False);

    void* module = dlopen(modulePath.c_str(), RTLD_NOW | RTLD_LOCAL);
    auto entry = module ? reinterpret_cast<AEffect* (*)(audioMasterCallback)>(dlsym(module, "VSTPluginMain")) : nullptr;
    AEffect* effect = entry ? entry(host) : nullptr;
    if (!effect) {
        if (module) dlclose(module);
        XCloseDisplay(display);
        kill(server, SIGTERM);
        waitpid(server, nullptr, 0);
        state.SkipWithError("module did not load");
        return;
    }
    auto dispatch = [effect](VstInt32 op, VstIntPtr value = 0, void* ptr = nullptr, float opt = 0.0f) {
        return effect->dispatcher(effect, op, 0, value, ptr, opt);
    };
    dispatch(effOpen);
    dispatch(effSetSampleRate, 0, nullptr, 44100.0f);
    dispatch(effSetBlockSize, 512);
    dispatch(effMainsChanged, 1);

    for (auto _ : state) {
        const std::set<long> before = threadIds();
        dispatch(effEditOpen, 0, reinterpret_cast<void*>(static_cast<std::uintptr_t>(parent)));
        const long uiThread = static_cast<long>(syscall(SYS_gettid));

        RealTimeFeeder audio(effect, [](long n, float& l, float& r) {
            const double t = static_cast<double>(n) / 44100.0;
            const double swell = 0.5 + 0.5 * std::sin(2.0 * M_PI * 0.7 * t);
            l = static_cast<float>(swell * std::sin(2.0 * M_PI * 440.0 * t));
            r = static_cast<float>(0.7 * swell * std::sin(2.0 * M_PI * 660.0 * t));
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        if (hidden) {
            XUnmapWindow(display, parent);
            XSync(display, False);
        }
        for (int i = 0; i < 10; ++i) {
            dispatch(effEditIdle);
            std::this_thread::sleep_for(std::chrono::milliseconds(33));
        }
        // Every thread the editor made by now (the window may start one when it hides), the audio
        // feeder's aside.
        const long audioThread = audio.systemThreadId();
        std::set<long> editorThreads;
        for (long id : threadIds())
            if (!before.count(id) && id != audioThread) editorThreads.insert(id);
        const double uiStart = threadCpu(uiThread);
        std::map<long, double> moduleStart;
        Switches switchesStart;
        for (long id : editorThreads) {
            moduleStart[id] = threadCpu(id);
            const Switches s = threadSwitches(id);
            switchesStart.voluntary += s.voluntary;
            switchesStart.preempted += s.preempted;
        }
        const double audioStart = threadCpu(audioThread);
        // A peer in the same run: a thread that does nothing but sleep 20 ms at a time, the floor
        // any 50 Hz refresh pays on this machine.
        std::atomic<bool> sleeperRuns{true};
        std::atomic<long> sleeperId{0};
        std::thread sleeper([&] {
            sleeperId.store(static_cast<long>(syscall(SYS_gettid)));
            while (sleeperRuns.load(std::memory_order_relaxed)) {
                const timespec interval{0, 20000000L};
                nanosleep(&interval, nullptr);
            }
        });
        while (sleeperId.load() == 0) std::this_thread::yield();
        const double sleeperStart = threadCpu(sleeperId.load());
        const auto start = std::chrono::steady_clock::now();
        double inIdle = 0.0;
        while (std::chrono::steady_clock::now() - start < std::chrono::seconds(10)) {
            const double idleStart = ownCpu();
            dispatch(effEditIdle);
            inIdle += ownCpu() - idleStart;
            std::this_thread::sleep_for(std::chrono::milliseconds(33));
        }
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const double uiCpu = threadCpu(uiThread) - uiStart;
        double moduleCpu = 0.0;
        Switches switches;
        for (long id : editorThreads) {
            moduleCpu += threadCpu(id) - moduleStart[id];
            const Switches s = threadSwitches(id);
            switches.voluntary += s.voluntary;
            switches.preempted += s.preempted;
        }
        switches.voluntary -= switchesStart.voluntary;
        switches.preempted -= switchesStart.preempted;
        const double audioCpu = threadCpu(audioThread) - audioStart;
        const double sleeperCpu = threadCpu(sleeperId.load()) - sleeperStart;
        sleeperRuns.store(false);
        sleeper.join();
        audio.stop();
        dispatch(effEditClose);
        if (hidden) {
            XMapWindow(display, parent);
            XSync(display, False);
        }
        state.SetIterationTime(wall);
        state.counters["editor_cpu_percent_of_core"] = 100.0 * (inIdle + moduleCpu) / wall;
        state.counters["idle_calls_percent"] = 100.0 * inIdle / wall;
        state.counters["module_threads_percent"] = 100.0 * moduleCpu / wall;
        state.counters["host_ui_thread_percent"] = 100.0 * uiCpu / wall;
        state.counters["audio_cpu_percent_of_core"] = 100.0 * audioCpu / wall;
        state.counters["sleeper_20ms_percent"] = 100.0 * sleeperCpu / wall;
        state.counters["module_threads_waits_per_s"] = static_cast<double>(switches.voluntary) / wall;
        state.counters["module_threads_preempted_per_s"] = static_cast<double>(switches.preempted) / wall;
        state.counters["editor_threads"] = static_cast<double>(editorThreads.size() + 1);
    }
    dispatch(effMainsChanged, 0);
    dispatch(effClose);
    XCloseDisplay(display);
    kill(server, SIGTERM);
    waitpid(server, nullptr, 0);
}
}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    int rounds = 1;
    std::vector<std::string> modules;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--rounds=", 0) == 0)
            rounds = std::max(1, std::atoi(arg.c_str() + 9));
        else
            modules.push_back(arg);
    }
    if (modules.empty()) modules.emplace_back(TVLM_MODULE_PATH);
    for (int round = 0; round < rounds; ++round)
        for (const std::string& module : modules)
            for (const bool hidden : {false, true}) {
                std::string name = "X11WindowTenSeconds/hidden:" + std::to_string(hidden ? 1 : 0);
                if (modules.size() > 1) name += "/module:" + module;
                benchmark::RegisterBenchmark(name.c_str(), [module, hidden](benchmark::State& state) {
                    X11WindowTenSeconds(state, module, hidden);
                })
                    ->Iterations(1)
                    ->UseManualTime()
                    ->Unit(benchmark::kSecond);
            }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

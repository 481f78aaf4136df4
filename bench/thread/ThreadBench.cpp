// An idle worker must cost next to nothing: it sleeps or blocks between dispatches, never spins.
// The idle figures are the process's CPU time over wall time while the benchmark's own thread
// sleeps, as a percentage of one core.
#include "CMutexClass.h"
#include "CThread.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <ctime>
#include <mutex>
#include <thread>

namespace {

class CountingThread : public CThread {
public:
    ~CountingThread() override { StopBeforeDestruction(); }
    std::atomic<long> dispatches{0};

protected:
    using CThread::OnTask;
    bool OnTask() override {
        dispatches.fetch_add(1, std::memory_order_relaxed);
        return true;
    }
};

double processCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// type < 0: no worker at all, the baseline of the measuring thread itself.
void idleCost(benchmark::State& state, int type) {
    constexpr auto window = std::chrono::seconds(3);
    for (auto _ : state) {
        CountingThread thread;
        if (type >= 0) {
            thread.SetThreadType(static_cast<ThreadType>(type), 20);
            thread.Start();
            std::this_thread::sleep_for(std::chrono::milliseconds(100));  // past the start-up
        }
        const long dispatchesBefore = thread.dispatches.load();
        const double cpuBefore = processCpuSeconds();
        const auto wallBefore = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(window);
        const double cpu = processCpuSeconds() - cpuBefore;
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallBefore).count();
        const long dispatches = thread.dispatches.load() - dispatchesBefore;
        if (type >= 0) thread.Stop();
        state.SetIterationTime(wall);
        state.counters["cpu_percent_of_core"] = 100.0 * cpu / wall;
        state.counters["dispatches_per_s"] = static_cast<double>(dispatches) / wall;
    }
}

void BM_IdleNoWorker(benchmark::State& state) { idleCost(state, -1); }
void BM_IdleIntervalThread20ms(benchmark::State& state) { idleCost(state, static_cast<int>(ThreadType::Interval)); }
void BM_IdleTriggeredThread(benchmark::State& state) { idleCost(state, static_cast<int>(ThreadType::Triggered)); }

BENCHMARK(BM_IdleNoWorker)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IdleIntervalThread20ms)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IdleTriggeredThread)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// The worker takes the object's mutex several times per pass; an uncontended pair should stay in
// the range of a plain std::mutex.
void BM_CMutexClassLockUnlock(benchmark::State& state) {
    CMutexClass mutex;
    for (auto _ : state) {
        mutex.Lock();
        mutex.Unlock();
    }
}
BENCHMARK(BM_CMutexClassLockUnlock);

void BM_StdMutexLockUnlock(benchmark::State& state) {
    std::mutex mutex;
    for (auto _ : state) {
        mutex.lock();
        mutex.unlock();
    }
}
BENCHMARK(BM_StdMutexLockUnlock);

}  // namespace

// Test helpers: a thread whose task counts its calls and runs a test-supplied body, and a bounded
// wait for a condition another thread makes true.
#pragma once

#include "CThread.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

class ProbeThread : public CThread {
public:
    ~ProbeThread() override { StopBeforeDestruction(); }

    // Set before Start; without it the default task of CThread runs.
    std::function<bool()> body;
    std::atomic<int> calls{0};

protected:
    using CThread::OnTask;
    bool OnTask() override {
        calls.fetch_add(1);
        return body ? body() : CThread::OnTask();
    }
};

template <typename Condition>
bool eventually(Condition condition, std::chrono::milliseconds limit = std::chrono::milliseconds(5000)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

inline double millisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Recording stand-in for the editor: counts refreshes and can make each one take a while.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

class APluginEditor {
public:
    void refreshMeters() {
        inRefresh.store(true);
        refreshes.fetch_add(1);
        if (onRefresh) onRefresh();
        if (const int ms = refreshMs.load(); ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        inRefresh.store(false);
    }

    std::function<void()> onRefresh;  // set before the worker starts
    std::atomic<int> refreshes{0};
    std::atomic<int> refreshMs{0};
    std::atomic<bool> inRefresh{false};
};

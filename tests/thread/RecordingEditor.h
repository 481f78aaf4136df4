// A recording refresh target in place of the editor: counts refreshes and can make each one take
// a while.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "CRefreshTarget.h"

class RecordingEditor final : public CRefreshTarget {
public:
    void refreshMeters() override {
        inRefresh.store(true);
        refreshes.fetch_add(1);
        if (onRefresh) onRefresh();
        if (const int ms = refreshMs.load(); ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        inRefresh.store(false);
    }

    void repaintMeters() override {
        if (inRefresh.load()) repaintDuringRefresh.store(true);
        repaints.fetch_add(1);
    }

    std::function<void()> onRefresh;  // set before the worker starts
    std::atomic<int> refreshes{0};
    std::atomic<int> refreshMs{0};
    std::atomic<bool> inRefresh{false};
    std::atomic<int> repaints{0};
    std::atomic<bool> repaintDuringRefresh{false};
};

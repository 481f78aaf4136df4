// What the increment thread calls: one refresh, on the worker, under the thread's mutex.
#pragma once

class CRefreshTarget {
public:
    virtual void refreshMeters() = 0;
    // Every meter painted again as it last was, on the owner's thread with the worker kept out
    // (a window shown again after a time hidden).
    virtual void repaintMeters() = 0;

protected:
    ~CRefreshTarget() = default;
};

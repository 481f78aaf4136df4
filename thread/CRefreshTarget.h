// What the increment thread's task calls: one refresh, on the worker, under the thread's mutex.
#pragma once

class CRefreshTarget {
public:
    virtual void refreshMeters() = 0;

protected:
    ~CRefreshTarget() = default;
};

// Auto-reset event on which one thread at a time waits. Between its Wait and its Reset a thread is
// recorded as the waiting thread; a second Wait or an unpaired Reset is fatal.
#pragma once

#include "Kernel.h"

#include <atomic>

class CEventClass {
public:
    CEventClass();
    ~CEventClass();
    CEventClass(const CEventClass&) = delete;
    CEventClass& operator=(const CEventClass&) = delete;

    // Any thread, no checks.
    void Set();
    // True when the event was signalled, false when the wait failed (at once if the event was never
    // created). The caller stays the waiting thread until its Reset, in either case.
    bool Wait();
    // Ends the calling thread's Wait-Reset pair; the signal is not touched.
    void Reset();

    // Creation failures are reported by the owner.
    bool IsCreated() const { return created; }

private:
    std::atomic<Kernel::ThreadId> waitingThread{0};
    Kernel::Handle event;
    bool created;
};

// Mutex that one thread holds at a time and that refuses to be taken twice by the same thread or
// released by another one: either is fatal.
#pragma once

#include "Kernel.h"

#include <atomic>

class CMutexClass {
public:
    CMutexClass();
    // Blocks until the mutex is free, then closes it.
    ~CMutexClass();
    CMutexClass(const CMutexClass&) = delete;
    CMutexClass& operator=(const CMutexClass&) = delete;

    // Blocks until the calling thread holds the mutex. A mutex that was never created excludes
    // nothing; its owner is still tracked so misuse stays fatal.
    void Lock();
    void Unlock();

    // Creation failures are reported by the owner.
    bool IsCreated() const { return created; }

private:
    Kernel::Handle mutex;
    // Any thread reads it to learn whether it is the holder; only the holder writes it.
    std::atomic<Kernel::ThreadId> owner{0};
    bool created;
};

// One operating-system thread that runs a task over and over, each time its event is signalled or
// at a fixed interval, until it is told to stop. The owner's thread constructs, retypes, starts,
// stops and destroys the object; the worker runs the thread procedure and OnTask. A worker that
// starts, stops or retypes its own object is a fatal error.
#pragma once

#include "CEventClass.h"
#include "CMutexClass.h"
#include "Kernel.h"

#include <atomic>
#include <cstdint>
#include <memory>

using LPVOID = void*;

enum class ThreadType : std::int32_t {
    Homogeneous = 0,  // waits for the event; the default OnTask(LPVOID) runs queued CTask objects
    Triggered = 1,    // waits for the event before each dispatch
    Interval = 2,     // sleeps for the interval after each dispatch
    Unset = 3,        // after construction; waits like Triggered
};

enum class ThreadState : std::int32_t {
    Working = 0,   // inside a dispatch
    Ready = 1,     // a thread runs (or is about to) and is between dispatches
    Stopped = 2,   // no thread runs
    Stopping = 3,  // the thread is ending
    Failed = 4,    // construction or the last Start failed
};

class CThread {
public:
    CThread();
    // Stops a thread that may still run; fatal if it does not end within the stop timeout. A derived
    // class whose OnTask uses its own members must call StopBeforeDestruction in its destructor.
    virtual ~CThread();
    CThread(const CThread&) = delete;
    CThread& operator=(const CThread&) = delete;

    // Takes effect at the next pass. A changed type signals the event so that a thread waiting under
    // the old type passes through its loop once; the same type only changes the interval. A
    // negative interval counts as 0.
    void SetThreadType(ThreadType type, std::int32_t intervalMs);
    // True when a thread runs afterwards (a running one is kept); false when creation failed.
    bool Start();
    // True when the thread has ended within the stop timeout; polls every 100 ms, at least once.
    bool Stop();

    // How long Stop waits, in whole seconds (at least 1); 30 unless changed.
    void SetStopTimeout(std::int32_t seconds);

    ThreadState GetState() const { return state.load(); }
    ThreadType GetThreadType() const { return type.load(); }
    std::int32_t GetInterval();
    // Identifier of the last thread created, 0 before the first.
    Kernel::ThreadId GetThreadId() const { return threadId.load(); }

protected:
    // The task. True carries on, false ends the thread.
    virtual bool OnTask();
    virtual bool OnTask(LPVOID argument);

    // The destructor's first step, for derived destructors: stops a thread that may still run, so
    // that no OnTask runs on a half-destroyed object.
    void StopBeforeDestruction();

    // Guards everything but the event; derived tasks may hold it for their whole dispatch.
    CMutexClass& GetMutex() { return mutex; }

    // Whether the caller is the thread this object made last.
    bool IsWorker() const;

private:
    static std::uint32_t TVLM_KERNEL_CALL ThreadProcedure(void* object);
    bool RunTasks();
    void PopTask();

    CEventClass event;
    std::int32_t stopTimeout = 30;
    // Set by Start before the thread exists, so that a Stop or a destruction right after Start is
    // seen by the new thread; cleared by Stop and when the thread ends.
    std::atomic<std::int32_t> running{0};
    Kernel::Handle threadHandle = nullptr;
    std::atomic<Kernel::ThreadId> threadId{0};
    std::unique_ptr<LPVOID[]> taskQueue;
    std::int32_t queueCapacity = 100;
    std::int32_t queued = 0;
    LPVOID currentArgument = nullptr;
    // Written under the mutex; atomic so that the state can be read without it.
    std::atomic<ThreadState> state{ThreadState::Stopped};
    std::int32_t interval = 100;
    // Written under the mutex; read without it at the head of each pass.
    std::atomic<ThreadType> type{ThreadType::Unset};
    std::uint32_t stackSize = 0;
    CMutexClass mutex;
};

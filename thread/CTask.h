// Task object of a Homogeneous thread: the argument the thread's default OnTask(LPVOID) runs. Its
// status word, guarded by its own mutex, tells a watcher how far the task has come.
#pragma once

#include "CMutexClass.h"

#include <cstdint>

enum class TaskStatus : std::int32_t {
    Idle = 0,    // made, not run yet
    Queued = 1,  // for whoever queues tasks; the thread itself never sets it
    Running = 2,
    Completed = 3,
};

class CTask {
public:
    CTask() = default;
    virtual ~CTask() = default;
    CTask(const CTask&) = delete;
    CTask& operator=(const CTask&) = delete;

    TaskStatus Status();
    void SetStatus(TaskStatus status);

    // The work itself, on the worker, without the task's mutex held. False ends the thread.
    virtual bool Run() = 0;

private:
    CMutexClass mutex;
    TaskStatus status = TaskStatus::Idle;
};

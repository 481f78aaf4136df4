#include "CThread.h"

#include "CTask.h"
#include "FatalException.h"

#include <cstdio>
#include <new>

namespace {

constexpr std::uint32_t stopPollMs = 100;

}  // namespace

CThread::CThread() {
    taskQueue.reset(new (std::nothrow) LPVOID[static_cast<std::size_t>(queueCapacity)]);
    if (!taskQueue) {
        state = ThreadState::Failed;
    } else if (!mutex.IsCreated()) {
        Kernel::reportCreationFailure("mutex creation failed");
        state = ThreadState::Failed;
    } else if (!event.IsCreated()) {
        Kernel::reportCreationFailure("event creation failed");
        state = ThreadState::Failed;
    }
}

CThread::~CThread() {
    StopBeforeDestruction();
    // Stopped is recorded just before the thread leaves its procedure; wait for that last step, so a
    // host may unload the module right after destroying the effect.
    if (threadHandle && !IsWorker()) Kernel::waitForSingleObject(threadHandle);
    if (threadHandle) Kernel::closeHandle(threadHandle);
    threadHandle = nullptr;
    taskQueue.reset();
    // The mutex, then the event, go with the members.
}

void CThread::StopBeforeDestruction() {
    // A thread may also still run after an earlier Stop gave up on it; it must end before the object
    // goes, whatever running says.
    const ThreadState current = state.load();
    const bool threadMayRun =
        running.load() != 0 || (current != ThreadState::Stopped && current != ThreadState::Failed);
    if (threadMayRun && !Stop())
        fatalException("Fatal exception CThread::Stop", "\n\tthread failed to stop in a timely manner!\n");
}

bool CThread::IsWorker() const { return Kernel::currentThreadId() == threadId.load(); }

void CThread::SetThreadType(ThreadType newType, std::int32_t intervalMs) {
    if (IsWorker())
        fatalException("Fatal exception CThread::SetThreadType",
                       "\n\tit is illegal for a thread to change its own type!\n");
    mutex.Lock();
    interval = intervalMs < 0 ? 0 : intervalMs;
    if (type.load() == newType) {
        mutex.Unlock();
        return;
    }
    type.store(newType);
    mutex.Unlock();
    event.Set();
}

bool CThread::Start() {
    if (IsWorker())
        fatalException("Fatal exception CThread::Start",
                       "\n\tit is illegal for a thread to attempt to start itself!\n");
    // Without its mutex the worker's fields would have no guard at all.
    if (!mutex.IsCreated()) return false;
    mutex.Lock();
    if (running.load() != 0) {
        mutex.Unlock();
        return true;
    }
    if (threadHandle) Kernel::closeHandle(threadHandle);
    Kernel::ThreadId id = 0;
    // The new thread's first step takes the mutex, so it sees everything set here.
    threadHandle = Kernel::createThread(stackSize, &CThread::ThreadProcedure, this, &id);
    if (!threadHandle) {
        Kernel::reportCreationFailure("thread creation failed");
        state = ThreadState::Failed;
        mutex.Unlock();
        return false;
    }
    threadId.store(id);
    running.store(1);
    state = ThreadState::Ready;
    mutex.Unlock();
    return true;
}

bool CThread::Stop() {
    if (IsWorker())
        fatalException("Fatal exception CThread::Stop",
                       "\n\tit is illegal for a thread to attempt to signal itself to stop!\n");
    mutex.Lock();
    running.store(0);
    // In 64 bits: a long timeout in seconds does not fit 32 bits once in milliseconds.
    const std::int64_t polls = static_cast<std::int64_t>(stopTimeout) * 1000 / stopPollMs;
    mutex.Unlock();
    event.Set();
    for (std::int64_t poll = 0; poll < polls; ++poll) {
        Kernel::sleep(stopPollMs);
        mutex.Lock();
        const ThreadState current = state.load();
        mutex.Unlock();
        if (current == ThreadState::Stopped) return true;
        // No thread was made, so none will ever record Stopped: waiting out the timeout is futile.
        if (current == ThreadState::Failed) return false;
    }
    return false;
}

void CThread::SetStopTimeout(std::int32_t seconds) {
    mutex.Lock();
    stopTimeout = seconds < 1 ? 1 : seconds;
    mutex.Unlock();
}

std::int32_t CThread::GetInterval() {
    mutex.Lock();
    const std::int32_t current = interval;
    mutex.Unlock();
    return current;
}

std::uint32_t TVLM_KERNEL_CALL CThread::ThreadProcedure(void* object) {
    auto& self = *static_cast<CThread*>(object);
    self.mutex.Lock();
    self.state = ThreadState::Ready;
    self.mutex.Unlock();

    for (;;) {
        const ThreadType passType = self.type.load();
        if (passType != ThreadType::Interval) {
            const bool signalled = self.event.Wait();
            // A failed wait closes its pair too, or the next thread's Wait would find this one still
            // recorded as the waiter.
            self.event.Reset();
            if (!signalled) break;
        }
        if (!self.RunTasks()) break;
        if (passType == ThreadType::Interval) {
            self.mutex.Lock();
            const auto sleepMs = static_cast<std::uint32_t>(self.interval);
            self.mutex.Unlock();
            Kernel::sleep(sleepMs);
        }
    }

    self.mutex.Lock();
    self.state = ThreadState::Stopped;
    self.running.store(0);
    // Nothing of the object may be touched after this: the owner may destroy it at once.
    self.mutex.Unlock();
    return 0;
}

bool CThread::RunTasks() {
    mutex.Lock();
    state = ThreadState::Working;
    if (running.load() == 0) {
        state = ThreadState::Stopping;
        mutex.Unlock();
        return false;
    }
    const bool nothingQueued = queued == 0;
    mutex.Unlock();

    if (nothingQueued) {
        const bool carryOn = OnTask();
        mutex.Lock();
        state = carryOn ? ThreadState::Ready : ThreadState::Stopping;
        mutex.Unlock();
        return carryOn;
    }

    for (;;) {
        mutex.Lock();
        if (queued == 0) {
            currentArgument = nullptr;
            state = ThreadState::Ready;
            mutex.Unlock();
            return true;
        }
        PopTask();
        const LPVOID argument = currentArgument;
        mutex.Unlock();
        if (!OnTask(argument)) {
            mutex.Lock();
            currentArgument = nullptr;
            state = ThreadState::Stopping;
            mutex.Unlock();
            return false;
        }
    }
}

void CThread::PopTask() {
    --queued;
    currentArgument = taskQueue[static_cast<std::size_t>(queued)];
}

bool CThread::OnTask() {
    if (type.load() == ThreadType::Interval) {
        std::fputs("\nthread is alive\n", stdout);
        return true;
    }
    std::fputs("Warning CThread::OnTask:\n\tOnTask() called for a non-event driven thread!\n", stderr);
    return false;
}

bool CThread::OnTask(LPVOID argument) {
    if (type.load() != ThreadType::Homogeneous) {
        std::fputs("Warning CThread::OnTask:\n\tOnTask(LPVOID) called for a non-homogeneous thread!\n", stderr);
        return false;
    }
    auto* task = static_cast<CTask*>(argument);
    if (!task) return true;
    task->SetStatus(TaskStatus::Running);
    const bool carryOn = task->Run();
    task->SetStatus(TaskStatus::Completed);
    return carryOn;
}

// Misuse of the thread, event and mutex objects: the fatal box (its title and text on standard error
// here), then exit status -1 (kFatalExitStatus as the parent sees it).
#include "CEventClass.h"
#include "CMutexClass.h"
#include "CThread.h"
#include "FatalExitStatus.h"
#include "KernelHooks.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "ThreadProbe.h"

namespace {

using namespace std::chrono_literals;

struct FatalCase {
    const char* name;
    std::function<void()> misuse;
    std::string written;  // title, line break, text
};

void PrintTo(const FatalCase& c, std::ostream* os) { *os << c.name; }

class FatalMisuse : public testing::TestWithParam<FatalCase> {
protected:
    // The children start threads; re-executing the binary keeps them clear of the parent's.
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_P(FatalMisuse, ShowsTheBoxAndExitsWithMinusOne) {
    const FatalCase& c = GetParam();
    EXPECT_EXIT(c.misuse(), testing::ExitedWithCode(kFatalExitStatus), testing::Eq(c.written));
}

void waitTwice() {
    CEventClass event;
    event.Set();
    event.Wait();
    event.Wait();
}

void waitWhileAnotherWaits() {
    auto* event = new CEventClass;  // left to the process end: the other waiter never returns
    std::thread([event] { event->Wait(); }).detach();
    std::this_thread::sleep_for(200ms);
    event->Wait();
}

void resetWithoutWait() {
    CEventClass event;
    event.Reset();
}

void resetFromAnotherThreadThanTheWaiter() {
    CEventClass event;
    event.Set();
    event.Wait();
    std::thread([&] { event.Reset(); }).join();
}

void lockTwice() {
    CMutexClass mutex;
    mutex.Lock();
    mutex.Lock();
}

void unlockWithoutLock() {
    CMutexClass mutex;
    mutex.Unlock();
}

void unlockWhileAnotherHolds() {
    auto* mutex = new CMutexClass;  // left to the process end: the holder never lets go
    auto* held = new std::atomic<bool>(false);
    std::thread([mutex, held] {
        mutex->Lock();
        held->store(true);
        for (;;) std::this_thread::sleep_for(1s);
    }).detach();
    while (!held->load()) std::this_thread::sleep_for(1ms);
    mutex->Unlock();
}

// The worker calls one of its own object's operations from its task.
void fromTheTask(std::function<void(CThread&)> operation) {
    auto* thread = new ProbeThread;  // the process ends inside the task
    thread->body = [thread, operation] {
        operation(*thread);
        return true;
    };
    thread->SetThreadType(ThreadType::Interval, 5);
    thread->Start();
    for (;;) std::this_thread::sleep_for(1s);
}

void destroyWhileTheTaskHangs() {
    std::atomic<bool> inTask{false};
    auto thread = std::make_unique<ProbeThread>();
    thread->SetStopTimeout(1);
    thread->body = [&] {
        inTask.store(true);
        for (;;) std::this_thread::sleep_for(1s);
        return true;
    };
    thread->SetThreadType(ThreadType::Interval, 5);
    thread->Start();
    while (!inTask.load()) std::this_thread::sleep_for(1ms);
    thread.reset();
}

INSTANTIATE_TEST_SUITE_P(
    Objects, FatalMisuse,
    testing::Values(
        FatalCase{"EventWaitTwice", waitTwice,
                  "Fatal exception CEventClass::Wait\ninvalid Wait call, Wait can not be called more than once\n"
                  "\twithout a corresponding call to Reset!\n"},
        FatalCase{"EventWaitWhileAnotherWaits", waitWhileAnotherWaits,
                  "Fatal exception CEventClass::Wait\nanother thread is already waiting on this event!\n"},
        FatalCase{"EventResetWithoutWait", resetWithoutWait,
                  "Fatal exception CEventClass::Reset\nunbalanced call to Reset, Reset must be called from\n\n"
                  "\tthe same Wait-Reset pair!\n"},
        FatalCase{"EventResetFromAnotherThread", resetFromAnotherThreadThanTheWaiter,
                  "Fatal exception CEventClass::Reset\nunbalanced call to Reset, Reset must be called from\n\n"
                  "\tthe same Wait-Reset pair!\n"},
        FatalCase{"MutexLockTwice", lockTwice,
                  "Fatal exception CMutexClass::Lock\nthe same thread can not acquire a mutex twice!\n"},
        FatalCase{"MutexUnlockWithoutLock", unlockWithoutLock,
                  "Fatal exception CMutexClass::Unlock\nonly the thread that acquires a mutex can release it!"},
        FatalCase{"MutexUnlockWhileAnotherHolds", unlockWhileAnotherHolds,
                  "Fatal exception CMutexClass::Unlock\nonly the thread that acquires a mutex can release it!"},
        FatalCase{"ThreadSetsItsOwnType",
                  [] { fromTheTask([](CThread& self) { self.SetThreadType(ThreadType::Triggered, 10); }); },
                  "Fatal exception CThread::SetThreadType\nit is illegal for a thread to change its own type!\n"},
        FatalCase{"ThreadStartsItself", [] { fromTheTask([](CThread& self) { self.Start(); }); },
                  "Fatal exception CThread::Start\nit is illegal for a thread to attempt to start itself!\n"},
        FatalCase{"ThreadStopsItself", [] { fromTheTask([](CThread& self) { self.Stop(); }); },
                  "Fatal exception CThread::Stop\nit is illegal for a thread to attempt to signal itself to stop!\n"},
        FatalCase{"ThreadFailsToStopInTheDestructor", destroyWhileTheTaskHangs,
                  "Fatal exception CThread::Stop\nthread failed to stop in a timely manner!\n"}),
    [](const testing::TestParamInfo<FatalCase>& param) { return std::string(param.param.name); });

// A mutex that was never created still refuses a second Lock.
TEST(FatalMisuseUncreated, MutexStillRefusesASecondLock) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            KernelHooks::failCreations(KernelObjectKind::Mutex, 12);
            CMutexClass mutex;
            mutex.Lock();
            mutex.Lock();
        },
        testing::ExitedWithCode(kFatalExitStatus),
        testing::Eq(
            std::string("Fatal exception CMutexClass::Lock\nthe same thread can not acquire a mutex twice!\n")));
}

}  // namespace

#include "CThread.h"
#include "KernelHooks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

#include "ThreadProbe.h"

void PrintTo(ThreadType type, std::ostream* os) { *os << "ThreadType " << static_cast<int>(type); }

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

std::uint32_t threadsCreated() { return KernelHooks::created(KernelObjectKind::Thread); }
std::uint32_t threadsClosed() { return KernelHooks::closed(KernelObjectKind::Thread); }

// A quick task that carries on.
bool quickTask() { return true; }

TEST(CThreadLifecycle, NewObjectIsStoppedUnsetWithTheDefaultInterval) {
    ProbeThread thread;
    EXPECT_EQ(thread.GetState(), ThreadState::Stopped);
    EXPECT_EQ(thread.GetThreadType(), ThreadType::Unset);
    EXPECT_EQ(thread.GetInterval(), 100);
    EXPECT_EQ(thread.GetThreadId(), 0u);
}

// Whatever the stop timeout, even one too long for 32 bits in milliseconds.
TEST(CThreadLifecycle, StopOfNeverStartedObjectAnswersTrueAfterOnePoll) {
    for (std::int32_t timeout : {30, 1, 2147483647}) {
        ProbeThread thread;
        if (timeout != 30) thread.SetStopTimeout(timeout);
        const auto start = Clock::now();
        EXPECT_TRUE(thread.Stop()) << "timeout " << timeout;
        const double elapsed = millisecondsSince(start);
        EXPECT_GE(elapsed, 99.0) << "timeout " << timeout;
        EXPECT_LT(elapsed, 1000.0) << "timeout " << timeout;
    }
}

TEST(CThreadLifecycle, StartOfRunningThreadCreatesNoSecondThread) {
    ProbeThread thread;
    thread.body = quickTask;
    thread.SetThreadType(ThreadType::Interval, 5);
    const std::uint32_t before = threadsCreated();
    ASSERT_TRUE(thread.Start());
    const Kernel::ThreadId first = thread.GetThreadId();
    EXPECT_NE(first, 0u);
    ASSERT_TRUE(eventually([&] { return thread.calls.load() > 0; }));
    EXPECT_TRUE(thread.Start());
    EXPECT_EQ(threadsCreated(), before + 1);
    EXPECT_EQ(thread.GetThreadId(), first);
    EXPECT_TRUE(thread.Stop());
    EXPECT_EQ(thread.GetState(), ThreadState::Stopped);
}

TEST(CThreadLifecycle, StopThenStartMakesNewThreadAndClosesTheOldHandle) {
    const std::uint32_t createdBefore = threadsCreated();
    const std::uint32_t closedBefore = threadsClosed();
    {
        ProbeThread thread;
        thread.body = quickTask;
        thread.SetThreadType(ThreadType::Interval, 5);
        ASSERT_TRUE(thread.Start());
        const Kernel::ThreadId first = thread.GetThreadId();
        ASSERT_TRUE(thread.Stop());
        EXPECT_EQ(threadsClosed(), closedBefore);  // kept until the next Start or the destruction

        const int callsAfterStop = thread.calls.load();
        ASSERT_TRUE(thread.Start());
        EXPECT_NE(thread.GetThreadId(), first);
        EXPECT_EQ(threadsCreated(), createdBefore + 2);
        EXPECT_EQ(threadsClosed(), closedBefore + 1);
        ASSERT_TRUE(eventually([&] { return thread.calls.load() > callsAfterStop; }));
        EXPECT_TRUE(thread.Stop());
    }
    EXPECT_EQ(threadsClosed(), closedBefore + 2);
}

// The interval is slept after each dispatch: no two dispatches closer than interval plus task time.
TEST(CThreadLifecycle, IntervalThreadRunsAboutEveryIntervalPlusTaskTime) {
    constexpr int capacity = 200;
    std::array<Clock::time_point, capacity> begins{};
    std::array<Clock::time_point, capacity> ends{};
    std::atomic<int> recorded{0};
    ProbeThread thread;
    thread.body = [&] {
        const int index = recorded.load();
        if (index < capacity) begins[static_cast<std::size_t>(index)] = Clock::now();
        std::this_thread::sleep_for(2ms);
        if (index < capacity) {
            ends[static_cast<std::size_t>(index)] = Clock::now();
            recorded.store(index + 1);
        }
        return true;
    };
    thread.SetThreadType(ThreadType::Interval, 20);
    ASSERT_TRUE(thread.Start());
    std::this_thread::sleep_for(1000ms);
    ASSERT_TRUE(thread.Stop());

    const int count = std::min(recorded.load(), capacity);
    // 1 s / 22 ms is about 45 passes.
    EXPECT_GE(count, 15);
    EXPECT_LE(count, 50);
    double shortestGap = 1e9;
    for (int i = 1; i < count; ++i) {
        const auto gap = std::chrono::duration<double, std::milli>(begins[static_cast<std::size_t>(i)] -
                                                                   ends[static_cast<std::size_t>(i - 1)]);
        shortestGap = std::min(shortestGap, gap.count());
    }
    EXPECT_GE(shortestGap, 19.5);
}

// Only a changed type signals the event; a triggered thread gets no pass from a same-type call.
TEST(CThreadLifecycle, RetypingWithTheSameTypeOnlyChangesTheInterval) {
    ProbeThread thread;
    thread.body = quickTask;
    thread.SetThreadType(ThreadType::Triggered, 50);  // from Unset: leaves a signal for one pass
    ASSERT_TRUE(thread.Start());
    ASSERT_TRUE(eventually([&] { return thread.calls.load() == 1; }));
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(thread.calls.load(), 1);

    thread.SetThreadType(ThreadType::Triggered, 70);
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(thread.calls.load(), 1);
    EXPECT_EQ(thread.GetInterval(), 70);
    EXPECT_EQ(thread.GetThreadType(), ThreadType::Triggered);

    thread.SetThreadType(ThreadType::Homogeneous, 70);
    ASSERT_TRUE(eventually([&] { return thread.calls.load() == 2; }));
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(thread.calls.load(), 2);
    EXPECT_EQ(thread.GetState(), ThreadState::Ready);
    EXPECT_TRUE(thread.Stop());
}

TEST(CThreadLifecycle, NegativeIntervalCountsAsZero) {
    ProbeThread thread;
    thread.SetThreadType(ThreadType::Interval, -1);
    EXPECT_EQ(thread.GetInterval(), 0);
}

TEST(CThreadLifecycle, TaskAnsweringFalseEndsTheThreadAndStartRunsItAgain) {
    ProbeThread thread;
    thread.body = [] { return false; };
    thread.SetThreadType(ThreadType::Interval, 5);
    ASSERT_TRUE(thread.Start());
    ASSERT_TRUE(eventually([&] { return thread.GetState() == ThreadState::Stopped; }));
    EXPECT_EQ(thread.calls.load(), 1);
    ASSERT_TRUE(thread.Start());
    ASSERT_TRUE(eventually([&] { return thread.calls.load() == 2 && thread.GetState() == ThreadState::Stopped; }));
    EXPECT_TRUE(thread.Stop());
}

// A failed wait ends the thread; its Wait-Reset pair must be closed so that a new thread can wait.
TEST(CThreadLifecycle, FailedWaitEndsTheThreadAndANewStartCanWaitAgain) {
    ProbeThread thread;
    thread.body = quickTask;
    thread.SetThreadType(ThreadType::Triggered, 0);
    KernelHooks::failEventWaits(EIO);
    ASSERT_TRUE(thread.Start());
    ASSERT_TRUE(eventually([&] { return thread.GetState() == ThreadState::Stopped; }));
    EXPECT_EQ(thread.calls.load(), 0);

    // The new thread waits (the retype's signal is still pending, the failed wait did not take it).
    ASSERT_TRUE(thread.Start());
    ASSERT_TRUE(eventually([&] { return thread.calls.load() >= 1; }));
    EXPECT_TRUE(thread.Stop());
}

TEST(CThreadLifecycle, TaskOutlivingTheStopTimeoutMakesStopAnswerFalse) {
    std::atomic<bool> inTask{false};
    std::atomic<bool> release{false};
    ProbeThread thread;
    thread.SetStopTimeout(1);
    thread.body = [&] {
        inTask.store(true);
        while (!release.load()) std::this_thread::sleep_for(1ms);
        return true;
    };
    thread.SetThreadType(ThreadType::Interval, 5);
    ASSERT_TRUE(thread.Start());
    ASSERT_TRUE(eventually([&] { return inTask.load(); }));
    const auto start = Clock::now();
    EXPECT_FALSE(thread.Stop());
    EXPECT_GE(millisecondsSince(start), 990.0);
    EXPECT_EQ(thread.GetState(), ThreadState::Working);
    release.store(true);
    ASSERT_TRUE(eventually([&] { return thread.GetState() == ThreadState::Stopped; }));
    EXPECT_EQ(thread.calls.load(), 1);
}

// After a Stop that gave up, the destruction must still wait for the thread instead of freeing the
// object under its task.
TEST(CThreadLifecycle, DestructionAfterAFailedStopWaitsForTheThread) {
    std::atomic<bool> inTask{false};
    std::atomic<bool> release{false};
    const std::uint32_t endedBefore = KernelHooks::threadsEnded();
    auto thread = std::make_unique<ProbeThread>();
    thread->SetStopTimeout(1);
    thread->body = [&] {
        inTask.store(true);
        while (!release.load()) std::this_thread::sleep_for(1ms);
        return true;
    };
    thread->SetThreadType(ThreadType::Interval, 5);
    ASSERT_TRUE(thread->Start());
    ASSERT_TRUE(eventually([&] { return inTask.load(); }));
    EXPECT_FALSE(thread->Stop());
    std::thread releaser([&] {
        std::this_thread::sleep_for(300ms);
        release.store(true);
    });
    thread.reset();
    EXPECT_TRUE(release.load());
    releaser.join();
    EXPECT_TRUE(eventually([&] { return KernelHooks::threadsEnded() == endedBefore + 1; }));
}

// A Stop or a destruction that comes before the new thread has begun must still end that thread.
class StopBeforeRunning : public testing::TestWithParam<ThreadType> {};

TEST_P(StopBeforeRunning, StopRightAfterStartEndsTheNewThread) {
    ProbeThread thread;
    thread.body = quickTask;
    thread.SetThreadType(GetParam(), 1);
    for (int round = 0; round < 20; ++round) {
        const std::uint32_t endedBefore = KernelHooks::threadsEnded();
        ASSERT_TRUE(thread.Start());
        ASSERT_TRUE(thread.Stop()) << "round " << round;
        EXPECT_EQ(thread.GetState(), ThreadState::Stopped);
        ASSERT_TRUE(eventually([&] { return KernelHooks::threadsEnded() == endedBefore + 1; })) << "round " << round;
    }
    const int calls = thread.calls.load();
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(thread.calls.load(), calls);
}

TEST_P(StopBeforeRunning, DestructionRightAfterStartEndsTheNewThread) {
    for (int round = 0; round < 20; ++round) {
        const std::uint32_t endedBefore = KernelHooks::threadsEnded();
        {
            ProbeThread thread;
            thread.body = quickTask;
            thread.SetThreadType(GetParam(), 1);
            ASSERT_TRUE(thread.Start());
        }
        ASSERT_TRUE(eventually([&] { return KernelHooks::threadsEnded() == endedBefore + 1; })) << "round " << round;
    }
}

INSTANTIATE_TEST_SUITE_P(Types, StopBeforeRunning,
                         testing::Values(ThreadType::Interval, ThreadType::Triggered, ThreadType::Homogeneous),
                         [](const testing::TestParamInfo<ThreadType>& param) {
                             switch (param.param) {
                                 case ThreadType::Interval: return std::string("Interval");
                                 case ThreadType::Triggered: return std::string("Triggered");
                                 case ThreadType::Homogeneous: return std::string("Homogeneous");
                                 case ThreadType::Unset: break;
                             }
                             return std::string("Unset");
                         });

// Creation failures of the thread's kernel objects: reported perror-style, object left Failed.
struct CreationFailure {
    const char* name;
    std::array<int, 2> eventAndMutexErrors;  // 0: created
    std::string report;
};

class CThreadCreationFailure : public testing::TestWithParam<CreationFailure> {
protected:
    void TearDown() override { KernelHooks::clearInjections(); }
};

TEST_P(CThreadCreationFailure, IsReportedAndLeavesTheObjectFailed) {
    const CreationFailure& c = GetParam();
    if (c.eventAndMutexErrors[0] != 0) KernelHooks::failCreations(KernelObjectKind::Event, c.eventAndMutexErrors[0]);
    if (c.eventAndMutexErrors[1] != 0) KernelHooks::failCreations(KernelObjectKind::Mutex, c.eventAndMutexErrors[1]);
    testing::internal::CaptureStderr();
    ProbeThread thread;
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.report);
    EXPECT_EQ(thread.GetState(), ThreadState::Failed);
}

INSTANTIATE_TEST_SUITE_P(
    KernelObjects, CThreadCreationFailure,
    testing::Values(
        CreationFailure{"Mutex", {0, ENOMEM}, std::string("mutex creation failed: ") + std::strerror(ENOMEM) + "\n"},
        CreationFailure{"Event", {EAGAIN, 0}, std::string("event creation failed: ") + std::strerror(EAGAIN) + "\n"},
        // Checked in order, first failure only.
        CreationFailure{
            "Both", {EAGAIN, ENOMEM}, std::string("mutex creation failed: ") + std::strerror(ENOMEM) + "\n"}),
    [](const testing::TestParamInfo<CreationFailure>& param) { return std::string(param.param.name); });

TEST(CThreadCreationFailure, FailedStartIsReportedAndTheNextStartTriesAgain) {
    ProbeThread thread;
    thread.body = quickTask;
    thread.SetThreadType(ThreadType::Interval, 5);
    KernelHooks::failCreations(KernelObjectKind::Thread, EAGAIN);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(thread.Start());
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              std::string("thread creation failed: ") + std::strerror(EAGAIN) + "\n");
    EXPECT_EQ(thread.GetState(), ThreadState::Failed);

    // No thread will ever record Stopped, so Stop gives up at its first poll instead of after 30 s.
    const auto start = Clock::now();
    EXPECT_FALSE(thread.Stop());
    EXPECT_LT(millisecondsSince(start), 1000.0);

    ASSERT_TRUE(thread.Start());
    ASSERT_TRUE(eventually([&] { return thread.calls.load() > 0; }));
    EXPECT_TRUE(thread.Stop());
}

TEST(CThreadCreationFailure, WithoutItsMutexTheObjectMakesNoThread) {
    KernelHooks::failCreations(KernelObjectKind::Mutex, ENOMEM);
    testing::internal::CaptureStderr();
    ProbeThread thread;
    testing::internal::GetCapturedStderr();
    const std::uint32_t before = threadsCreated();
    EXPECT_FALSE(thread.Start());
    EXPECT_EQ(threadsCreated(), before);
    EXPECT_EQ(thread.GetState(), ThreadState::Failed);
}

// Without its event an interval thread still runs; an event-driven one ends at its first wait.
TEST(CThreadCreationFailure, WithoutItsEventOnlyTheIntervalTypeRuns) {
    KernelHooks::failCreations(KernelObjectKind::Event, ENOMEM);
    testing::internal::CaptureStderr();
    ProbeThread thread;
    testing::internal::GetCapturedStderr();
    thread.body = quickTask;
    thread.SetThreadType(ThreadType::Interval, 5);
    ASSERT_TRUE(thread.Start());
    ASSERT_TRUE(eventually([&] { return thread.calls.load() > 2; }));
    EXPECT_TRUE(thread.Stop());

    thread.SetThreadType(ThreadType::Triggered, 5);
    const int calls = thread.calls.load();
    ASSERT_TRUE(thread.Start());
    ASSERT_TRUE(eventually([&] { return thread.GetState() == ThreadState::Stopped; }));
    EXPECT_EQ(thread.calls.load(), calls);
}

}  // namespace

#include "Kernel.h"
#include "KernelHooks.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "ThreadProbe.h"

namespace {

struct ThreadRecord {
    std::atomic<Kernel::ThreadId> seen{0};
    std::atomic<bool> done{false};
};

std::uint32_t TVLM_KERNEL_CALL recordThreadId(void* argument) {
    auto* record = static_cast<ThreadRecord*>(argument);
    record->seen.store(Kernel::currentThreadId());
    record->done.store(true);
    return 0;
}

std::uint32_t TVLM_KERNEL_CALL doNothing(void*) { return 0; }

TEST(KernelThreads, IdentifiersAreNonZeroStablePerThreadAndDistinct) {
    const Kernel::ThreadId mine = Kernel::currentThreadId();
    EXPECT_NE(mine, 0u);
    EXPECT_EQ(Kernel::currentThreadId(), mine);

    Kernel::ThreadId other = 0;
    std::thread([&] { other = Kernel::currentThreadId(); }).join();
    EXPECT_NE(other, 0u);
    EXPECT_NE(other, mine);
}

// The creator learns the id the new thread will see, whatever the stack size asked for (a size
// below the system's minimum must still give a working thread).
TEST(KernelThreads, CreatedThreadRunsWithTheIdentifierHandedBack) {
    for (const std::uint32_t stackSize : {0u, 1u, 256u * 1024u}) {
        ThreadRecord record;
        Kernel::ThreadId id = 0;
        Kernel::Handle thread = Kernel::createThread(stackSize, recordThreadId, &record, &id);
        ASSERT_NE(thread, nullptr) << "stack size " << stackSize;
        EXPECT_NE(id, 0u);
        ASSERT_TRUE(eventually([&] { return record.done.load(); }));
        EXPECT_EQ(record.seen.load(), id);
        EXPECT_TRUE(Kernel::closeHandle(thread));
    }
}

std::uint32_t TVLM_KERNEL_CALL finishSlowly(void* argument) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    static_cast<ThreadRecord*>(argument)->done.store(true);
    return 0;
}

// The thread object waits on its handle before it goes, so the module can be unloaded after it.
TEST(KernelThreads, WaitOnAThreadReturnsOnceItHasEndedAndAgainAtOnce) {
    ThreadRecord record;
    Kernel::ThreadId id = 0;
    Kernel::Handle thread = Kernel::createThread(0, finishSlowly, &record, &id);
    ASSERT_NE(thread, nullptr);
    EXPECT_EQ(Kernel::waitForSingleObject(thread), Kernel::WaitResult::Signalled);
    EXPECT_TRUE(record.done.load());
    EXPECT_EQ(Kernel::waitForSingleObject(thread), Kernel::WaitResult::Signalled);
    EXPECT_TRUE(Kernel::closeHandle(thread));
}

TEST(KernelEvents, OneSignalReleasesExactlyOneOfTwoWaiters) {
    Kernel::Handle event = Kernel::createEvent();
    ASSERT_NE(event, nullptr);
    std::atomic<int> released{0};
    auto waiter = [&] {
        if (Kernel::waitForSingleObject(event) == Kernel::WaitResult::Signalled) released.fetch_add(1);
    };
    std::thread first(waiter);
    std::thread second(waiter);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(Kernel::setEvent(event));
    ASSERT_TRUE(eventually([&] { return released.load() == 1; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(released.load(), 1);
    Kernel::setEvent(event);
    first.join();
    second.join();
    EXPECT_EQ(released.load(), 2);
    EXPECT_TRUE(Kernel::closeHandle(event));
}

TEST(KernelMutexes, OwnerMayRetakeAndOnlyTheOwnerReleases) {
    Kernel::Handle mutex = Kernel::createMutex();
    ASSERT_NE(mutex, nullptr);
    EXPECT_EQ(Kernel::waitForSingleObject(mutex), Kernel::WaitResult::Signalled);
    EXPECT_EQ(Kernel::waitForSingleObject(mutex), Kernel::WaitResult::Signalled);

    bool releasedByOther = true;
    int otherErrno = 0;
    std::thread([&] {
        releasedByOther = Kernel::releaseMutex(mutex);
        otherErrno = errno;
    }).join();
    EXPECT_FALSE(releasedByOther);
    EXPECT_EQ(otherErrno, EPERM);

    // Two takes need two releases before another thread gets in.
    EXPECT_TRUE(Kernel::releaseMutex(mutex));
    std::atomic<bool> otherHolds{false};
    std::thread other([&] {
        Kernel::waitForSingleObject(mutex);
        otherHolds.store(true);
        Kernel::releaseMutex(mutex);
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(otherHolds.load());
    EXPECT_TRUE(Kernel::releaseMutex(mutex));
    other.join();
    EXPECT_TRUE(otherHolds.load());
    EXPECT_TRUE(Kernel::closeHandle(mutex));
}

TEST(KernelFailures, InjectedCreationFailureLeavesItsErrorAndSuccessLeavesErrnoAlone) {
    struct Case {
        KernelObjectKind kind;
        int errorNumber;
    };
    for (const Case c : {Case{KernelObjectKind::Thread, EAGAIN}, Case{KernelObjectKind::Event, ENOMEM},
                         Case{KernelObjectKind::Mutex, ENOSPC}}) {
        auto create = [&] {
            Kernel::ThreadId id = 7;
            switch (c.kind) {
                case KernelObjectKind::Thread: {
                    Kernel::Handle thread = Kernel::createThread(0, doNothing, nullptr, &id);
                    if (thread)
                        EXPECT_NE(id, 0u);
                    else
                        EXPECT_EQ(id, 0u);
                    return thread;
                }
                case KernelObjectKind::Event: return Kernel::createEvent();
                case KernelObjectKind::Mutex: return Kernel::createMutex();
            }
            return static_cast<Kernel::Handle>(nullptr);
        };
        const std::uint32_t createdBefore = KernelHooks::created(c.kind);
        KernelHooks::failCreations(c.kind, c.errorNumber);
        errno = 0;
        EXPECT_EQ(create(), nullptr);
        EXPECT_EQ(errno, c.errorNumber);

        errno = 12345;
        Kernel::Handle handle = create();
        ASSERT_NE(handle, nullptr);
        EXPECT_EQ(errno, 12345);
        EXPECT_EQ(KernelHooks::created(c.kind), createdBefore + 1);
        const std::uint32_t closedBefore = KernelHooks::closed(c.kind);
        EXPECT_TRUE(Kernel::closeHandle(handle));
        EXPECT_EQ(KernelHooks::closed(c.kind), closedBefore + 1);
    }
}

TEST(KernelFailures, NullHandlesFailWithoutTouchingAnything) {
    errno = 0;
    EXPECT_FALSE(Kernel::setEvent(nullptr));
    EXPECT_EQ(errno, EINVAL);
    EXPECT_EQ(Kernel::waitForSingleObject(nullptr), Kernel::WaitResult::Failed);
    EXPECT_FALSE(Kernel::releaseMutex(nullptr));
    EXPECT_FALSE(Kernel::closeHandle(nullptr));
}

TEST(KernelFailures, InjectedEventWaitFailureAnswersFailedOnce) {
    Kernel::Handle event = Kernel::createEvent();
    ASSERT_NE(event, nullptr);
    Kernel::setEvent(event);
    KernelHooks::failEventWaits(EIO);
    EXPECT_EQ(Kernel::waitForSingleObject(event), Kernel::WaitResult::Failed);
    EXPECT_EQ(errno, EIO);
    // The signal was not consumed by the failed wait.
    EXPECT_EQ(Kernel::waitForSingleObject(event), Kernel::WaitResult::Signalled);
    Kernel::closeHandle(event);
}

TEST(KernelReports, FatalBoxAndCreationReportTexts) {
    testing::internal::CaptureStderr();
    Kernel::fatalMessageBox("Title", "body\n");
    errno = ENOMEM;
    Kernel::reportCreationFailure("something failed");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              std::string("Title\nbody\n") + "something failed: " + std::strerror(ENOMEM) + "\n");
}

TEST(KernelSleep, SleepsAtLeastTheTimeAsked) {
    const auto start = std::chrono::steady_clock::now();
    Kernel::sleep(30);
    EXPECT_GE(millisecondsSince(start), 29.0);
}

}  // namespace

#include "CEventClass.h"
#include "CMutexClass.h"
#include "KernelHooks.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <memory>
#include <thread>

#include "ThreadProbe.h"

namespace {

using namespace std::chrono_literals;

TEST(CEventClass, SetBeforeWaitReturnsAtOnce) {
    CEventClass event;
    ASSERT_TRUE(event.IsCreated());
    event.Set();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(event.Wait());
    event.Reset();
    EXPECT_LT(millisecondsSince(start), 1000.0);
}

// Auto-reset: signals do not add up, so the second Wait after two Sets blocks until a third.
TEST(CEventClass, TwoSetsReleaseOneWaitOnly) {
    CEventClass event;
    event.Set();
    event.Set();
    EXPECT_TRUE(event.Wait());
    event.Reset();

    std::atomic<bool> released{false};
    std::thread waiter([&] {
        EXPECT_TRUE(event.Wait());
        event.Reset();
        released.store(true);
    });
    std::this_thread::sleep_for(100ms);
    EXPECT_FALSE(released.load());
    event.Set();
    waiter.join();
    EXPECT_TRUE(released.load());
}

TEST(CEventClass, SetFromAnotherThreadWakesTheWaiter) {
    CEventClass event;
    std::thread setter([&] {
        std::this_thread::sleep_for(30ms);
        event.Set();
    });
    EXPECT_TRUE(event.Wait());
    event.Reset();
    setter.join();
}

// After Reset the same or another thread may wait again.
TEST(CEventClass, ResetEndsThePairForAnyNextWaiter) {
    CEventClass event;
    event.Set();
    EXPECT_TRUE(event.Wait());
    event.Reset();
    event.Set();
    std::thread([&] {
        EXPECT_TRUE(event.Wait());
        event.Reset();
    }).join();
    event.Set();
    EXPECT_TRUE(event.Wait());
    event.Reset();
}

TEST(CEventClass, FailedWaitsAnswerFalse) {
    {
        KernelHooks::failCreations(KernelObjectKind::Event, ENOMEM);
        CEventClass uncreated;
        EXPECT_FALSE(uncreated.IsCreated());
        uncreated.Set();
        EXPECT_FALSE(uncreated.Wait());
        uncreated.Reset();
    }
    {
        CEventClass event;
        event.Set();
        KernelHooks::failEventWaits(EIO);
        EXPECT_FALSE(event.Wait());
        event.Reset();
    }
}

TEST(CMutexClass, ExcludesOtherThreads) {
    CMutexClass mutex;
    ASSERT_TRUE(mutex.IsCreated());
    long counter = 0;  // plain on purpose: only the mutex keeps it whole
    auto add = [&] {
        for (int i = 0; i < 20000; ++i) {
            mutex.Lock();
            ++counter;
            mutex.Unlock();
        }
    };
    std::thread first(add);
    std::thread second(add);
    add();
    first.join();
    second.join();
    EXPECT_EQ(counter, 60000);
}

TEST(CMutexClass, DestructionBlocksUntilTheHolderReleases) {
    auto* mutex = new CMutexClass;
    std::atomic<bool> held{false};
    std::atomic<bool> releasing{false};
    std::thread holder([mutex, &held, &releasing] {
        mutex->Lock();
        held.store(true);
        std::this_thread::sleep_for(200ms);
        releasing.store(true);
        mutex->Unlock();
    });
    ASSERT_TRUE(eventually([&] { return held.load(); }));
    const auto start = std::chrono::steady_clock::now();
    delete mutex;
    EXPECT_TRUE(releasing.load());
    EXPECT_GE(millisecondsSince(start), 100.0);
    holder.join();
}

}  // namespace

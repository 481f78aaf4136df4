// The editor's worker against a recording editor.
#include "CIncrementThread.h"
#include "FatalExitStatus.h"
#include "KernelHooks.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <memory>
#include <thread>

#include "RecordingEditor.h"
#include "ThreadProbe.h"

namespace {

using namespace std::chrono_literals;

class CIncrementThreadTest : public testing::Test {
protected:
    RecordingEditor editor;
    CIncrementThread thread;
    void SetUp() override { thread.SetThreadType(ThreadType::Interval, 20); }
};

TEST_F(CIncrementThreadTest, RefreshesTheEditorAtItsIntervalUntilStopped) {
    ASSERT_TRUE(thread.StartWithEditor(&editor));
    std::this_thread::sleep_for(500ms);
    ASSERT_TRUE(thread.Stop());
    const int refreshes = editor.refreshes.load();
    // About 25 at 20 ms each.
    EXPECT_GE(refreshes, 8);
    EXPECT_LE(refreshes, 30);
    std::this_thread::sleep_for(60ms);
    EXPECT_EQ(editor.refreshes.load(), refreshes);
    EXPECT_EQ(thread.GetState(), ThreadState::Stopped);
}

// The refresh holds the thread's mutex, so retyping and stopping wait for the one in progress.
TEST_F(CIncrementThreadTest, OperationsFromOutsideWaitForARefreshInProgress) {
    editor.refreshMs.store(150);
    ASSERT_TRUE(thread.StartWithEditor(&editor));
    ASSERT_TRUE(eventually([&] { return editor.inRefresh.load(); }));
    thread.SetThreadType(ThreadType::Interval, 30);
    EXPECT_FALSE(editor.inRefresh.load());
    EXPECT_EQ(thread.GetInterval(), 30);

    ASSERT_TRUE(eventually([&] { return editor.inRefresh.load(); }));
    ASSERT_TRUE(thread.Stop());
    EXPECT_FALSE(editor.inRefresh.load());
}

// A repaint from the owner's thread (the window shown again) never runs inside a refresh.
TEST_F(CIncrementThreadTest, RepaintFromOutsideWaitsForARefreshInProgress) {
    editor.refreshMs.store(15);
    ASSERT_TRUE(thread.StartWithEditor(&editor));
    for (int i = 0; i < 40; ++i) {
        ASSERT_TRUE(eventually([&] { return editor.inRefresh.load(); }));
        thread.RepaintNow();
    }
    EXPECT_EQ(editor.repaints.load(), 40);
    EXPECT_FALSE(editor.repaintDuringRefresh.load());
    ASSERT_TRUE(thread.Stop());
}

TEST_F(CIncrementThreadTest, StartingWithAnotherEditorRedirectsTheRunningWorker) {
    RecordingEditor other;
    ASSERT_TRUE(thread.StartWithEditor(&editor));
    ASSERT_TRUE(eventually([&] { return editor.refreshes.load() > 0; }));
    const std::uint32_t created = KernelHooks::created(KernelObjectKind::Thread);
    ASSERT_TRUE(thread.StartWithEditor(&other));
    EXPECT_EQ(KernelHooks::created(KernelObjectKind::Thread), created);
    ASSERT_TRUE(eventually([&] { return other.refreshes.load() > 0; }));
    EXPECT_TRUE(thread.Stop());
}

TEST_F(CIncrementThreadTest, WithoutAnEditorTheWorkerRunsAndRefreshesNothing) {
    ASSERT_TRUE(thread.StartWithEditor(nullptr));
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(thread.GetState() == ThreadState::Ready || thread.GetState() == ThreadState::Working, true);
    EXPECT_TRUE(thread.Stop());
}

TEST_F(CIncrementThreadTest, StopAndRestartAsOnAScaleChange) {
    for (int round = 0; round < 3; ++round) {
        const int before = editor.refreshes.load();
        ASSERT_TRUE(thread.StartWithEditor(&editor));
        ASSERT_TRUE(eventually([&] { return editor.refreshes.load() > before; }));
        ASSERT_TRUE(thread.Stop());
    }
}

// Destroying a running worker stops it before anything of the object goes.
TEST(CIncrementThreadDestruction, StopsTheRunningThreadFirst) {
    RecordingEditor editor;
    editor.refreshMs.store(30);
    const std::uint32_t ended = KernelHooks::threadsEnded();
    auto thread = std::make_unique<CIncrementThread>();
    thread->SetThreadType(ThreadType::Interval, 1);
    ASSERT_TRUE(thread->StartWithEditor(&editor));
    ASSERT_TRUE(eventually([&] { return editor.inRefresh.load(); }));
    thread.reset();
    EXPECT_FALSE(editor.inRefresh.load());
    const int refreshes = editor.refreshes.load();
    EXPECT_TRUE(eventually([&] { return KernelHooks::threadsEnded() == ended + 1; }));
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(editor.refreshes.load(), refreshes);
}

// The refresh runs with the thread's mutex held; a misuse from there still gets its own message.
struct RefreshMisuse {
    const char* name;
    std::function<void(CIncrementThread&, RecordingEditor&)> misuse;
    std::string written;
};

void PrintTo(const RefreshMisuse& c, std::ostream* os) { *os << c.name; }

class CIncrementThreadMisuse : public testing::TestWithParam<RefreshMisuse> {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

void misuseFromTheRefresh(const RefreshMisuse& c) {
    auto* editor = new RecordingEditor;  // the process ends inside the refresh
    auto* thread = new CIncrementThread;
    editor->onRefresh = [&c, thread, editor] { c.misuse(*thread, *editor); };
    thread->SetThreadType(ThreadType::Interval, 20);
    thread->StartWithEditor(editor);
    for (;;) std::this_thread::sleep_for(1s);
}

TEST_P(CIncrementThreadMisuse, FromInsideTheRefreshIsFatal) {
    EXPECT_EXIT(misuseFromTheRefresh(GetParam()), testing::ExitedWithCode(kFatalExitStatus),
                testing::Eq(GetParam().written));
}

INSTANTIATE_TEST_SUITE_P(
    Operations, CIncrementThreadMisuse,
    testing::Values(
        RefreshMisuse{"StartWithEditor",
                      [](CIncrementThread& worker, RecordingEditor& owner) { worker.StartWithEditor(&owner); },
                      "Fatal exception CThread::Start\nit is illegal for a thread to attempt to start itself!\n"},
        RefreshMisuse{
            "Stop", [](CIncrementThread& worker, RecordingEditor&) { worker.Stop(); },
            "Fatal exception CThread::Stop\nit is illegal for a thread to attempt to signal itself to stop!\n"},
        RefreshMisuse{
            "SetThreadType",
            [](CIncrementThread& worker, RecordingEditor&) { worker.SetThreadType(ThreadType::Interval, 10); },
            "Fatal exception CThread::SetThreadType\nit is illegal for a thread to change its own type!\n"}),
    [](const testing::TestParamInfo<RefreshMisuse>& param) { return std::string(param.param.name); });

}  // namespace

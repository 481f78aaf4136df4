#include "CTask.h"
#include "CThread.h"

#include <gtest/gtest.h>

#include <string>

#include "ThreadProbe.h"

namespace {

// The default tasks of CThread, called directly.
class DefaultTasks : public CThread {
public:
    using CThread::OnTask;
};

const std::string taskWarning = "Warning CThread::OnTask:\n\tOnTask() called for a non-event driven thread!\n";
const std::string argumentWarning = "Warning CThread::OnTask:\n\tOnTask(LPVOID) called for a non-homogeneous thread!\n";

struct DefaultTaskCase {
    ThreadType type;
    bool answer;
    std::string out;
    std::string err;
};

class DefaultOnTask : public testing::TestWithParam<DefaultTaskCase> {};

TEST_P(DefaultOnTask, AnswersAndWritesPerType) {
    const DefaultTaskCase& c = GetParam();
    DefaultTasks thread;
    thread.SetThreadType(c.type, 20);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const bool answer = thread.OnTask();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.err);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.out);
    EXPECT_EQ(answer, c.answer);
}

INSTANTIATE_TEST_SUITE_P(Types, DefaultOnTask,
                         testing::Values(DefaultTaskCase{ThreadType::Interval, true, "\nthread is alive\n", ""},
                                         DefaultTaskCase{ThreadType::Triggered, false, "", taskWarning},
                                         DefaultTaskCase{ThreadType::Homogeneous, false, "", taskWarning},
                                         DefaultTaskCase{ThreadType::Unset, false, "", taskWarning}));

class RecordingTask : public CTask {
public:
    explicit RecordingTask(bool runAnswer) : answer(runAnswer) {}
    bool Run() override {
        statusWhileRunning = Status();
        ++runs;
        return answer;
    }
    bool answer;
    int runs = 0;
    TaskStatus statusWhileRunning = TaskStatus::Idle;
};

TEST(DefaultOnTaskWithArgument, OtherTypesWarnAndLeaveTheTaskAlone) {
    for (const ThreadType type : {ThreadType::Triggered, ThreadType::Interval, ThreadType::Unset}) {
        DefaultTasks thread;
        thread.SetThreadType(type, 20);
        RecordingTask task(true);
        testing::internal::CaptureStderr();
        EXPECT_FALSE(thread.OnTask(&task));
        EXPECT_EQ(testing::internal::GetCapturedStderr(), argumentWarning);
        EXPECT_EQ(task.runs, 0);
        EXPECT_EQ(task.Status(), TaskStatus::Idle);
    }
}

TEST(DefaultOnTaskWithArgument, HomogeneousRunsTheTaskAndPassesItsAnswerOn) {
    for (const bool runAnswer : {true, false}) {
        DefaultTasks thread;
        thread.SetThreadType(ThreadType::Homogeneous, 20);
        RecordingTask task(runAnswer);
        testing::internal::CaptureStderr();
        EXPECT_EQ(thread.OnTask(&task), runAnswer);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(task.runs, 1);
        EXPECT_EQ(task.statusWhileRunning, TaskStatus::Running);
        EXPECT_EQ(task.Status(), TaskStatus::Completed);
    }
}

// Through the worker: an event-driven thread with the default task warns once and ends.
TEST(DefaultOnTaskOnTheWorker, EndsAnEventDrivenThreadWithTheWarning) {
    DefaultTasks thread;
    ASSERT_TRUE(thread.Start());
    testing::internal::CaptureStderr();
    thread.SetThreadType(ThreadType::Triggered, 0);
    const bool ended = eventually([&] { return thread.GetState() == ThreadState::Stopped; });
    EXPECT_EQ(testing::internal::GetCapturedStderr(), taskWarning);
    EXPECT_TRUE(ended);
}

}  // namespace

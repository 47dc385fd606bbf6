/*
 * Checks coroutine tasks by stepping the main loop a fixed number of frames and comparing what the
 * coroutines left behind: log lines, a frame number or a poll count. A coroutine under test
 * suspends on a completion source, a wait or another task, and MainLoop::Step later resumes it in
 * the Tasks stage, which runs after Update and before LateUpdate. The fixture resets the global
 * state around each test, so the first stepped frame is frame 1. The coroutines write through
 * pointers to locals of the test, so those locals must outlive the last step that can resume them.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/GlobalState.h"
#include "engine/core/MainLoop.h"
#include "engine/core/Time.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/tasks/Tasks.h"
#include "support/ExpectError.h"

namespace engine {
namespace {

using Log = std::vector<std::string>;

class TaskTest : public ::testing::Test {
protected:
    void SetUp() override { ResetGlobalState(); }
    void TearDown() override { ResetGlobalState(); }
};

// The task is taken by value, so the coroutine frame holds its own handle while suspended. The log
// is a bare pointer and has to outlive the coroutine.
Task<void> AwaitAndLog(Task<int> task, Log* log) {
    const int value = co_await task;
    log->push_back("resumed " + std::to_string(value) + " at frame " + std::to_string(Time::frameCount()));
}

// Completes a source from Update and logs the frame's stages around it.
class Completer : public Behaviour {
public:
    // The source arrives as a copy, yet completing it resumes an awaiter of the task taken from
    // the test's own source: copies share one state.
    Completer(TaskCompletionSource<int> source, Log* log) : source_(std::move(source)), log_(log) {}

protected:
    void Update() override {
        // Frame 1 passes without completing the source, which shows that the awaiter stays
        // suspended through a whole frame.
        if (Time::frameCount() != 2) {
            return;
        }
        // The two entries bracket the completing call. A continuation run inside TrySetResult
        // would put its "resumed" line between them.
        log_->push_back("set");
        source_.TrySetResult(7);
        log_->push_back("after set");
    }
    void LateUpdate() override { log_->push_back("late " + std::to_string(Time::frameCount())); }

private:
    TaskCompletionSource<int> source_;
    Log* log_;
};

TEST_F(TaskTest, ContinuationRunsAtTheTasksStageNotInsideTheCompletingCall) {
    Log log;
    TaskCompletionSource<int> source;
    GameObject::Create("completer")->AddComponent<Completer>(source, &log);
    // The coroutine runs up to its co_await before this call returns, so it is already waiting
    // when frame 1 begins.
    Task<void> awaiting = AwaitAndLog(source.Task(), &log);

    MainLoop::Step(2, 0.02);

    EXPECT_EQ(log, (Log{"late 1", "set", "after set", "resumed 7 at frame 2", "late 2"}));
    EXPECT_TRUE(awaiting.IsCompletedSuccessfully());
}

// Here the source completes before the loop has run a frame. The continuation is held until frame
// 1 rather than run by the caller, so the log is still empty right after TrySetResult.
TEST_F(TaskTest, CompletingOutsideTheLoopResumesAtTheNextTasksStage) {
    Log log;
    TaskCompletionSource<int> source;
    Task<void> awaiting = AwaitAndLog(source.Task(), &log);
    EXPECT_TRUE(source.TrySetResult(3));
    EXPECT_TRUE(log.empty());

    MainLoop::Step(1, 0.02);
    EXPECT_EQ(log, (Log{"resumed 3 at frame 1"}));
}

Task<int> Immediate(Log* log) {
    log->push_back("body");
    // A completed task does not suspend its awaiter, so the whole body runs inside the call to
    // Immediate, with no step of the loop. The result is 4 * 2 = 8.
    const int value = co_await Task<int>::FromResult(4);
    log->push_back("after await");
    co_return value * 2;
}

TEST_F(TaskTest, BodyRunsEagerlyAndAwaitingACompletedTaskContinuesAtOnce) {
    Log log;
    Task<int> task = Immediate(&log);
    EXPECT_EQ(log, (Log{"body", "after await"}));
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_EQ(task.GetResult(), 8);
    EXPECT_EQ(TaskScheduler::liveTaskCount(), 0);  // the finished frame freed itself
}

// Each link adds 1 to what it awaits, so a source value of 1 becomes 2 in Inner and 3 in Outer.
Task<int> Inner(Task<int> source) {
    co_return co_await source + 1;
}
Task<int> Outer(Task<int> source) {
    co_return co_await Inner(std::move(source)) + 1;
}

TEST_F(TaskTest, ChainOfAwaitingTasksCompletesWithinOneTasksStage) {
    TaskCompletionSource<int> source;
    Task<int> outer = Outer(source.Task());
    source.TrySetResult(1);
    EXPECT_FALSE(outer.IsCompleted());
    // Inner resumes first and its completion makes Outer ready during the same stage. If that
    // second continuation were put off to the next frame, this single step would leave Outer
    // pending.
    MainLoop::Step(1, 0.02);
    ASSERT_TRUE(outer.IsCompleted());
    EXPECT_EQ(outer.GetResult(), 3);
}

// The message is a parameter by value because it is read after a suspension, when the frame must
// still own the text.
Task<void> ThrowAfterYield(std::string message) {
    co_await Yield();
    throw std::runtime_error(message);
}

Task<std::string> CatchInner() {
    try {
        // The call itself returns normally, suspended in Yield. The exception comes out of the
        // co_await once the inner task has failed, so the try block must enclose the await.
        co_await ThrowAfterYield("boom");
    } catch (const std::runtime_error& e) {
        co_return std::string("caught ") + e.what();
    }
    co_return std::string("nothing");
}

TEST_F(TaskTest, ExceptionTravelsToTheAwaiter) {
    Task<std::string> task = CatchInner();
    MainLoop::Step(1, 0.02);
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_EQ(task.GetResult(), "caught boom");
}

TEST_F(TaskTest, SharedTaskResumesEveryAwaiter) {
    Log log;
    TaskCompletionSource<int> source;
    // Both coroutines get a copy of the same task, and one completion has to resume the two of
    // them in one frame.
    Task<int> shared = source.Task();
    Task<void> first = AwaitAndLog(shared, &log);
    Task<void> second = AwaitAndLog(shared, &log);
    source.TrySetResult(2);
    MainLoop::Step(1, 0.02);
    EXPECT_EQ(log, (Log{"resumed 2 at frame 1", "resumed 2 at frame 1"}));
}

// GetResult does not block: on a pending task it throws at once instead of waiting for a frame
// that could not come while the caller holds the thread.
TEST_F(TaskTest, GetResultOfAPendingTaskThrowsLogicError) {
    TaskCompletionSource<int> source;
    EXPECT_THROW((void)source.Task().GetResult(), std::logic_error);
    EXPECT_EQ(Task<int>().GetResult(), 0);  // default task: completed with T{}
}

Task<void> NextFrameFromUpdate(Log* log) {
    log->push_back("before " + std::to_string(Time::frameCount()));
    // When this is reached from Update, the Tasks stage of the same frame is still ahead. The wait
    // has to let that stage pass, otherwise "after 1" would be logged before "late 1".
    co_await NextFrame();
    log->push_back("after " + std::to_string(Time::frameCount()));
}

class StartsTaskInUpdate : public Behaviour {
public:
    explicit StartsTaskInUpdate(Log* log) : log_(log) {}

protected:
    void Update() override {
        if (Time::frameCount() == 1) {
            // No handle to this task is kept, and the coroutine still resumes in the next frame.
            NextFrameFromUpdate(log_).Forget();
        }
    }
    void LateUpdate() override { log_->push_back("late " + std::to_string(Time::frameCount())); }

private:
    Log* log_;
};

TEST_F(TaskTest, NextFrameFromUpdateResumesAtTheNextFramesTasksStage) {
    Log log;
    GameObject::Create("starter")->AddComponent<StartsTaskInUpdate>(&log);
    MainLoop::Step(2, 0.02);
    EXPECT_EQ(log, (Log{"before 1", "late 1", "after 2", "late 2"}));
}

Task<void> WaitUntilCounter(int* polls, int readyAt) {
    // The counter goes up on each poll, including the one that succeeds. With readyAt 3 the
    // predicate returns false at 1 and 2 and true at 3.
    co_await WaitUntil([polls, readyAt] { return ++*polls >= readyAt; });
}

TEST_F(TaskTest, WaitUntilIsPolledOncePerFrame) {
    int polls = 0;
    Task<void> task = WaitUntilCounter(&polls, 3);
    EXPECT_EQ(polls, 0);  // first poll at the next Tasks stage
    MainLoop::Step(2, 0.02);
    EXPECT_EQ(polls, 2);
    EXPECT_FALSE(task.IsCompleted());
    MainLoop::Step(1, 0.02);
    EXPECT_TRUE(task.IsCompleted());
    // Three more frames after completion leave the count at 3, so a satisfied wait is dropped and
    // not polled again.
    MainLoop::Step(3, 0.02);
    EXPECT_EQ(polls, 3);
    EXPECT_EQ(TaskScheduler::pendingWaitCount(), 0);
}

// The flag is passed by pointer so that the predicate sees the change the test makes between
// steps.
Task<void> WaitWhileFlag(const bool* flag) {
    co_await WaitWhile([flag] { return *flag; });
}

TEST_F(TaskTest, WaitWhileResumesOnceThePredicateTurnsFalse) {
    bool busy = true;
    Task<void> task = WaitWhileFlag(&busy);
    MainLoop::Step(3, 0.02);
    EXPECT_FALSE(task.IsCompleted());
    busy = false;
    MainLoop::Step(1, 0.02);
    EXPECT_TRUE(task.IsCompleted());
}

Task<void> ThrowingPredicate() {
    co_await WaitUntil([]() -> bool { throw std::runtime_error("bad predicate"); });
}

// The predicate throws while the loop is polling it. The exception does not leave Step; it is
// stored in the awaiting task and rethrown by GetResult.
TEST_F(TaskTest, PredicateExceptionFaultsTheAwaitingTask) {
    Task<void> task = ThrowingPredicate();
    MainLoop::Step(1, 0.02);
    ASSERT_TRUE(task.IsFaulted());
    EXPECT_THROW(task.GetResult(), std::runtime_error);
}

Task<void> DelayThenRecord(float seconds, DelayType type, int64_t* frame) {
    co_await Delay(seconds, type);
    *frame = Time::frameCount();
}

struct DelayCase {
    const char* name;
    float timeScale;
    DelayType type;
    // At scale 1 each frame counts 0.02 s, so 0.1 s takes 5 frames; at scale 0.5 a frame counts
    // 0.01 s and it takes 10. The delay is a whole number of frames, so a rounding error in the
    // summed time must not cost an extra frame.
    int64_t expectedFrame;  // 0.1 s delay, 0.02 s frames, begun before frame 1
};

TEST_F(TaskTest, DelaysCountTheirClock) {
    const DelayCase cases[] = {
        {"scaled at scale 1", 1.0f, DelayType::DeltaTime, 5},
        {"scaled at scale 0.5 takes twice the frames", 0.5f, DelayType::DeltaTime, 10},
        {"unscaled ignores scale 0.5", 0.5f, DelayType::UnscaledDeltaTime, 5},
        {"unscaled ignores scale 0", 0.0f, DelayType::UnscaledDeltaTime, 5},
        {"realtime ignores scale 0", 0.0f, DelayType::Realtime, 5},
    };
    for (const auto& c : cases) {
        // Each row needs its own reset, because the frame count has to start over for
        // expectedFrame to hold.
        ResetGlobalState();
        Time::SetTimeScale(c.timeScale);
        // The value -1 stands for a delay that has not ended. Thirty frames are well past the
        // longest expected 10, so a late finish shows up as a wrong frame number.
        int64_t frame = -1;
        Task<void> task = DelayThenRecord(0.1f, c.type, &frame);
        MainLoop::Step(30, 0.02);
        EXPECT_EQ(frame, c.expectedFrame) << c.name;
    }
}

Task<void> DelayUnscaledThenRecord(int64_t* frame) {
    co_await DelayUnscaled(0.05f);
    *frame = Time::frameCount();
}

TEST_F(TaskTest, DelayUnscaledStillRunsWhileTheGameIsPaused) {
    Time::SetTimeScale(0.0f);
    int64_t frame = -1;
    Task<void> task = DelayUnscaledThenRecord(&frame);
    MainLoop::Step(10, 0.02);
    EXPECT_EQ(frame, 3);  // 0.06 s >= 0.05 s after three frames
}

Task<void> ZeroDelay() {
    co_await Delay(0.0f);
}

// A delay of zero has no shortcut: the coroutine suspends and needs one step, unlike an await on a
// completed task.
TEST_F(TaskTest, ZeroDelayStillWaitsForALaterFrame) {
    Task<void> task = ZeroDelay();
    EXPECT_FALSE(task.IsCompleted());
    MainLoop::Step(1, 0.02);
    EXPECT_TRUE(task.IsCompleted());
}

TEST_F(TaskTest, WhenAllOfValuesKeepsArgumentOrder) {
    TaskCompletionSource<int> a;
    TaskCompletionSource<std::string> b;
    Task<std::tuple<int, std::string>> both = WhenAll(a.Task(), b.Task());
    // The second argument completes first, yet its value stays in the second place of the tuple.
    // Results follow argument position, not completion time.
    b.TrySetResult("b");
    MainLoop::Step(1, 0.02);
    EXPECT_FALSE(both.IsCompleted());
    a.TrySetResult(1);
    MainLoop::Step(1, 0.02);
    ASSERT_TRUE(both.IsCompleted());
    EXPECT_EQ(both.GetResult(), std::make_tuple(1, std::string("b")));

    TaskCompletionSource<int> c;
    TaskCompletionSource<int> d;
    // The vector form mixes pending tasks with one that is already completed. Finishing d before c
    // still gives {1, 2, 9}.
    Task<std::vector<int>> list = WhenAll(std::vector<Task<int>>{c.Task(), d.Task(), Task<int>::FromResult(9)});
    d.TrySetResult(2);
    c.TrySetResult(1);
    MainLoop::Step(1, 0.02);
    ASSERT_TRUE(list.IsCompleted());
    EXPECT_EQ(list.GetResult(), (std::vector<int>{1, 2, 9}));
}

TEST_F(TaskTest, WhenAllWaitsForAllThenReportsTheFirstFault) {
    int unobserved = 0;
    TaskScheduler::SetUnobservedExceptionHandler([&](std::exception_ptr) { ++unobserved; });
    TaskCompletionSource<> first;
    TaskCompletionSource<> second;
    TaskCompletionSource<> third;
    Task<void> all = WhenAll(first.Task(), second.Task(), third.Task());
    // The second task fails earlier in time, but the group reports "first", the fault that comes
    // first in argument order. The later cancellation of the third task does not turn the result
    // into a canceled one.
    second.TrySetException(std::runtime_error("second"));
    first.TrySetException(std::runtime_error("first"));
    MainLoop::Step(1, 0.02);
    EXPECT_FALSE(all.IsCompleted());  // third still pending
    third.TrySetCanceled();
    MainLoop::Step(1, 0.02);
    ASSERT_TRUE(all.IsFaulted());
    test::ExpectThrowWithMessage<std::runtime_error>([&] { all.GetResult(); }, "first");
    // The sources of both faults and the group are released before the count is read, so a report
    // made on release would be included.
    first = {};
    second = {};
    all = {};
    EXPECT_EQ(unobserved, 0);  // the group observed both faults
}

// With nothing to wait for, the group is complete on return, without a step.
TEST_F(TaskTest, WhenAllOfNothingIsCompleted) {
    EXPECT_TRUE(WhenAll(std::vector<Task<void>>{}).IsCompletedSuccessfully());
}

// The first completion wins. Later attempts of any kind return false without throwing and leave
// the stored result of 1 as it was.
TEST_F(TaskTest, CompletionSourceCompletesOnlyOnce) {
    TaskCompletionSource<int> source;
    EXPECT_TRUE(source.TrySetResult(1));
    EXPECT_FALSE(source.TrySetResult(2));
    EXPECT_FALSE(source.TrySetException(std::runtime_error("late")));
    EXPECT_FALSE(source.TrySetCanceled());
    EXPECT_EQ(source.Task().GetResult(), 1);

    TaskCompletionSource<> failed;
    EXPECT_TRUE(failed.TrySetException(std::runtime_error("x")));
    EXPECT_FALSE(failed.TrySetResult());
    EXPECT_TRUE(failed.Task().IsFaulted());
    EXPECT_THROW(failed.Task().GetResult(), std::runtime_error);

    TaskCompletionSource<> canceled;
    EXPECT_TRUE(canceled.TrySetCanceled());
    EXPECT_TRUE(canceled.Task().IsCanceled());
    EXPECT_THROW(canceled.Task().GetResult(), OperationCanceledException);
}

// Counts its own destruction, to see a frame freed.
struct FrameGuard {
    int* destroyed;
    ~FrameGuard() { ++*destroyed; }
};

Task<void> SuspendForever(Task<int> never, int* destroyed, bool* resumed) {
    // The guard is a local of the coroutine, so it lives in the suspended frame and its destructor
    // runs when that frame is destroyed, even though the body never reaches its end.
    FrameGuard guard{destroyed};
    (void)co_await never;
    *resumed = true;
}

TEST_F(TaskTest, GlobalResetFreesSuspendedFramesAndIgnoresLaterCompletion) {
    int destroyed = 0;
    bool resumed = false;
    TaskCompletionSource<int> source;
    SuspendForever(source.Task(), &destroyed, &resumed).Forget();
    Task<void> delayed = ToTask(Delay(100.0f));
    // Two coroutines are suspended, but just the delay counts as a pending wait. The other is
    // waiting on a source, which the loop does not poll.
    EXPECT_EQ(TaskScheduler::liveTaskCount(), 2);
    EXPECT_EQ(TaskScheduler::pendingWaitCount(), 1);

    ResetGlobalState();
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(TaskScheduler::liveTaskCount(), 0);
    EXPECT_EQ(TaskScheduler::pendingWaitCount(), 0);

    source.TrySetResult(1);  // the awaiting frame is gone: nothing may resume it
    MainLoop::Step(2, 0.02);
    EXPECT_FALSE(resumed);
    // The handle outlives the reset and can still be queried; its task stays incomplete.
    EXPECT_FALSE(delayed.IsCompleted());
}

}  // namespace
}  // namespace engine

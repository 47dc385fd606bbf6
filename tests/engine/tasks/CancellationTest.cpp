/*
 * Checks how cancellation tokens, awaitable waits and the handler for unobserved exceptions work
 * together. The main loop polls the waits, so a coroutine that is already waiting sees a
 * cancellation at the next step, whereas callbacks registered on a token run inside Cancel itself.
 * WaitFor runs one wait of a chosen kind and notes the frame in which the cancellation reached it.
 * The last tests follow failed tasks whose exception nobody reads, which ends up in a global
 * handler.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/GlobalState.h"
#include "engine/core/MainLoop.h"
#include "engine/core/Time.h"
#include "engine/tasks/Tasks.h"

namespace engine {
namespace {

class CancellationTest : public ::testing::Test {
protected:
    void SetUp() override { ResetGlobalState(); }
    void TearDown() override { ResetGlobalState(); }
};

enum class WaitKind { NextFrame, WaitUntil, Delay, DelayUnscaled, DelayFrame };

// Apart from NextFrame, each wait is far longer than the tests run, so cancellation is the only
// way out of it. The body runs at once up to its first real wait, and canceledAt must stay valid
// until the task has ended.
Task<void> WaitFor(WaitKind kind, CancellationToken token, int64_t* canceledAt) {
    try {
        switch (kind) {
            case WaitKind::NextFrame:
                co_await NextFrame(token);
                break;
            case WaitKind::WaitUntil:
                co_await WaitUntil([] { return false; }, token);
                break;
            case WaitKind::Delay:
                co_await Delay(10.0f, token);
                break;
            case WaitKind::DelayUnscaled:
                co_await DelayUnscaled(10.0f, token);
                break;
            case WaitKind::DelayFrame:
                co_await DelayFrame(100, token);
                break;
        }
    } catch (const OperationCanceledException&) {
        *canceledAt = Time::frameCount();
        // Swallowing the exception here would let the task complete normally, and IsCanceled would
        // be false.
        throw;
    }
}

constexpr WaitKind kKinds[] = {WaitKind::NextFrame, WaitKind::WaitUntil, WaitKind::Delay, WaitKind::DelayUnscaled,
                               WaitKind::DelayFrame};

TEST_F(CancellationTest, TokenCancelledBeforeTheWaitThrowsAtOnce) {
    for (WaitKind kind : kKinds) {
        CancellationTokenSource source;
        source.Cancel();
        int64_t canceledAt = -1;
        Task<void> task = WaitFor(kind, source.Token(), &canceledAt);
        EXPECT_TRUE(task.IsCanceled()) << static_cast<int>(kind);
        // No step has run, so frame 0 shows that the wait threw as it began and not in a later
        // poll.
        EXPECT_EQ(canceledAt, 0) << static_cast<int>(kind);
        EXPECT_THROW(task.GetResult(), OperationCanceledException);
    }
}

TEST_F(CancellationTest, CancelDuringTheWaitThrowsAtTheNextPoll) {
    for (WaitKind kind : kKinds) {
        // Puts the frame counter back to 0 for each kind, so the expected frame is 3 in every
        // round: two steps of waiting and one that notices the cancellation.
        ResetGlobalState();
        CancellationTokenSource source;
        int64_t canceledAt = -1;
        // NextFrame would already be over after the first of the two steps below, so the longer
        // DelayFrame takes its place.
        Task<void> task =
            WaitFor(kind == WaitKind::NextFrame ? WaitKind::DelayFrame : kind, source.Token(), &canceledAt);
        MainLoop::Step(2, 0.02);
        source.Cancel();
        EXPECT_FALSE(task.IsCompleted()) << "never resumed inside Cancel()";
        MainLoop::Step(1, 0.02);
        EXPECT_TRUE(task.IsCanceled()) << static_cast<int>(kind);
        EXPECT_EQ(canceledAt, 3) << static_cast<int>(kind);
    }
}

TEST_F(CancellationTest, CancellationWinsOverAWaitThatEndsInTheSamePoll) {
    CancellationTokenSource source;
    int64_t canceledAt = -1;
    Task<void> task = WaitFor(WaitKind::NextFrame, source.Token(), &canceledAt);
    // The wait is due to end in the very next step, so that poll finds it both finished and
    // cancelled.
    source.Cancel();
    MainLoop::Step(1, 0.02);
    EXPECT_TRUE(task.IsCanceled());
}

TEST_F(CancellationTest, RegisteredCallbacksRunInsideCancelUnlessDisposed) {
    CancellationTokenSource source;
    std::vector<int> calls;
    // Ignoring the returned registration leaves the callback in place; only Dispose takes it out,
    // which is why 1 and 3 run and 2 does not.
    source.Token().Register([&] { calls.push_back(1); });
    CancellationTokenRegistration removed = source.Token().Register([&] { calls.push_back(2); });
    source.Token().Register([&] { calls.push_back(3); });
    removed.Dispose();
    source.Cancel();
    source.Cancel();  // once only
    EXPECT_EQ(calls, (std::vector<int>{1, 3}));
    source.Token().Register([&] { calls.push_back(4); });  // already cancelled: runs at once
    EXPECT_EQ(calls, (std::vector<int>{1, 3, 4}));
    EXPECT_FALSE(CancellationToken::None().CanBeCanceled());
    EXPECT_FALSE(CancellationToken::None().IsCancellationRequested());
}

TEST_F(CancellationTest, ThrowingCallbackDoesNotStopTheOthers) {
    CancellationTokenSource source;
    bool secondRan = false;
    source.Token().Register([] { throw std::runtime_error("callback"); });
    source.Token().Register([&] { secondRan = true; });
    // The exception leaves Cancel only after the remaining callbacks have had their turn.
    EXPECT_THROW(source.Cancel(), std::runtime_error);
    EXPECT_TRUE(secondRan);
    EXPECT_TRUE(source.IsCancellationRequested());
}

TEST_F(CancellationTest, LinkedSourceFollowsAnyParent) {
    CancellationTokenSource a;
    CancellationTokenSource b;
    // The link runs one way: cancelling either parent cancels the linked source, but the other
    // parent is left alone.
    CancellationTokenSource linked = CancellationTokenSource::CreateLinkedTokenSource({a.Token(), b.Token()});
    EXPECT_FALSE(linked.IsCancellationRequested());
    b.Cancel();
    EXPECT_TRUE(linked.IsCancellationRequested());
    EXPECT_FALSE(a.IsCancellationRequested());
}

TEST_F(CancellationTest, WithCancellationGivesUpOnTheAwaitButNotOnTheTask) {
    TaskCompletionSource<int> source;
    CancellationTokenSource cancel;
    // The guarded task is a separate one around source's task, so cancelling it ends the waiting
    // and leaves the inner task open to a result.
    Task<int> guarded = WithCancellation(source.Task(), cancel.Token());
    MainLoop::Step(1, 0.02);
    cancel.Cancel();
    MainLoop::Step(1, 0.02);
    EXPECT_TRUE(guarded.IsCanceled());
    EXPECT_TRUE(source.TrySetResult(5));  // the awaited task itself was untouched

    Task<int> passed = WithCancellation(source.Task(), CancellationTokenSource().Token());
    EXPECT_EQ(passed.GetResult(), 5);  // already complete: no wait
}

// The message is taken by value because the coroutine outlives the call; a reference to the
// caller's temporary string would dangle once the first co_await suspends.
Task<void> FailAfterFrame(std::string message) {
    co_await NextFrame();
    throw std::runtime_error(message);
}

Task<void> CancelAfterFrame(CancellationToken token) {
    co_await Delay(1.0f, token);
}

TEST_F(CancellationTest, ForgottenFaultReachesTheHandlerAndCancellationDoesNot) {
    std::vector<std::string> reported;
    TaskScheduler::SetUnobservedExceptionHandler(
        [&](std::exception_ptr e) { reported.push_back(DescribeException(e)); });
    FailAfterFrame("forgotten failure").Forget();
    CancellationTokenSource source;
    CancelAfterFrame(source.Token()).Forget();
    source.Cancel();
    EXPECT_TRUE(reported.empty());
    // Both forgotten tasks end in this step, one by its fault and one by cancellation, and only
    // the fault counts as something to report.
    MainLoop::Step(1, 0.02);
    EXPECT_EQ(reported, (std::vector<std::string>{"forgotten failure"}));
}

TEST_F(CancellationTest, DroppedUnobservedFaultIsReportedButAnAwaitedOneIsNot) {
    int reported = 0;
    TaskScheduler::SetUnobservedExceptionHandler([&](std::exception_ptr) { ++reported; });
    {
        // The inner scope matters: an unread exception is reported when its task is destroyed, so
        // the task must be gone before the count is checked.
        Task<void> observed = Task<void>::FromException(std::make_exception_ptr(std::runtime_error("seen")));
        // GetResult hands the exception to the caller, which marks it as observed.
        EXPECT_THROW(observed.GetResult(), std::runtime_error);
    }
    EXPECT_EQ(reported, 0);
    { Task<void> dropped = Task<void>::FromException(std::make_exception_ptr(std::runtime_error("lost"))); }
    EXPECT_EQ(reported, 1);
}

TEST_F(CancellationTest, DefaultHandlerLogsTheMessageAsAnException) {
    std::vector<std::pair<LogType, std::string>> logged;
    // Only the log sink is replaced, so the test relies on the fixture's reset for the default
    // handler to be in place.
    Debug::SetSink([&](LogType type, std::string_view message) { logged.emplace_back(type, std::string(message)); });
    FailAfterFrame("logged failure").Forget();
    MainLoop::Step(1, 0.02);
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].first, LogType::Exception);
    EXPECT_EQ(logged[0].second, "logged failure");
}

}  // namespace
}  // namespace engine

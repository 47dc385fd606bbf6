/*
 * Drives single tweens through the main loop and checks values, callbacks and handle state after a
 * known number of frames. A tween reads its start value through a getter when it begins, writes
 * eased values through a setter on each step, and is killed when it completes unless auto-kill is
 * off; its handle then reports inactive. Handles stay usable after that and calls on them do
 * nothing. The fixture supplies one float as the usual target, so an expected value follows from
 * frames * 0.02 s over the duration.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/GlobalState.h"
#include "engine/core/MainLoop.h"
#include "engine/core/Time.h"
#include "engine/math/AnimationCurve.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/tasks/Task.h"
#include "engine/tween/TweenTasks.h"
#include "engine/tween/Tweens.h"

namespace engine {
namespace {

using Log = std::vector<std::string>;
constexpr double kFrame = 0.02;

class TweenTest : public ::testing::Test {
protected:
    void SetUp() override { ResetGlobalState(); }
    // Tweens still running here may hold references to locals of a test that has already returned.
    // That works because a global reset kills tweens without running their callbacks or setters.
    void TearDown() override { ResetGlobalState(); }

    // A float tween writing `value`.
    TweenHandle Tween(float end, float duration) {
        // The getter is called when the tween begins, not here, so a test may still change the
        // value during a delay.
        return Tweens::To([this] { return value; }, [this](float v) { value = v; }, end, duration);
    }

    float value = 0.0f;
};

TEST_F(TweenTest, FloatTweenLandsExactlyOnTheEndValueAtItsDuration) {
    // Neither step length is exact in binary, so the summed time can miss 1 s by a rounding error.
    // The tween must still finish on step 50 or step 60, neither one earlier nor one later.
    const double frames[] = {kFrame, 1.0 / 60.0};
    for (double dt : frames) {
        ResetGlobalState();
        value = 0.3f;
        int completed = 0;
        TweenHandle tween = Tween(10.7f, 1.0f).OnComplete([&] { ++completed; });
        // Adding 0.5 rounds to the nearest whole number, so a quotient just below 50 does not
        // become 49.
        const int steps = static_cast<int>(1.0 / dt + 0.5);
        MainLoop::Step(steps - 1, dt);
        EXPECT_LT(value, 10.7f);
        EXPECT_TRUE(tween.IsPlaying());
        MainLoop::Step(1, dt);
        // Exact equality is intended: computing 0.3 + 10.4 * 1 in floats need not give 10.7f.
        EXPECT_EQ(value, 10.7f) << dt;
        EXPECT_EQ(completed, 1);
        EXPECT_FALSE(tween.IsActive()) << "auto-killed on completion";
    }
}

TEST_F(TweenTest, StartValueIsReadWhenTheDelayEnds) {
    Log log;
    TweenHandle tween = Tween(10.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.1f).OnStart([&] {
        log.push_back("start at " + std::to_string(Time::frameCount()));
    });
    MainLoop::Step(2, kFrame);
    // The delay of 0.1 s ends in frame 5, and the start value read there is 5, not the 0 from
    // creation. Another 25 frames are 0.5 s, so the value is 5 + (10 - 5) * 0.5 = 7.5. The delay
    // is not part of the elapsed share.
    value = 5.0f;  // changed during the delay
    MainLoop::Step(3, kFrame);
    EXPECT_EQ(log, (Log{"start at 5"}));
    EXPECT_EQ(value, 5.0f);
    MainLoop::Step(25, kFrame);
    EXPECT_NEAR(value, 7.5f, 1e-4f);
    EXPECT_NEAR(tween.ElapsedPercentage(), 0.5f, 1e-4f);
}

struct LoopCase {
    const char* name;
    int loops;
    LoopType type;
    int frames;      // of 0.02 s; the tween lasts 0.2 s per loop
    float expected;  // 2 -> 6, linear
    bool stillActive;
};

// One loop is 10 frames. Yoyo runs 2 to 6 and back, so frame 15 is at 4 again. Incremental starts
// each loop where the last one ended: 2 to 6, 6 to 10, 10 to 14, which puts frame 15 at 8.
TEST_F(TweenTest, LoopsPlayByType) {
    const LoopCase cases[] = {
        {"yoyo at the turn", 2, LoopType::Yoyo, 10, 6.0f, true},
        {"yoyo half way back", 2, LoopType::Yoyo, 15, 4.0f, true},
        {"yoyo 2 ends on the start value", 2, LoopType::Yoyo, 20, 2.0f, false},
        {"restart mid second loop", 2, LoopType::Restart, 15, 4.0f, true},
        {"restart ends on the end value", 3, LoopType::Restart, 30, 6.0f, false},
        {"incremental adds each loop", 3, LoopType::Incremental, 30, 14.0f, false},
        {"incremental mid second loop", 3, LoopType::Incremental, 15, 8.0f, true},
    };
    for (const auto& c : cases) {
        ResetGlobalState();
        value = 2.0f;
        int steps = 0;
        TweenHandle tween =
            Tween(6.0f, 0.2f).SetEase(Ease::Linear).SetLoops(c.loops, c.type).OnStepComplete([&] { ++steps; });
        MainLoop::Step(c.frames, kFrame);
        EXPECT_NEAR(value, c.expected, 1e-4f) << c.name;
        EXPECT_EQ(tween.IsActive(), c.stillActive) << c.name;
        // Integer division gives the finished loops: 15 frames make 1, and a loop still under way
        // has not reported a step.
        EXPECT_EQ(steps, c.frames / 10) << c.name;
    }
}

TEST_F(TweenTest, YoyoEndsExactlyOnTheStartValue) {
    value = 0.1f;
    Tween(0.7f, 0.3f).SetLoops(2, LoopType::Yoyo).SetEase(Ease::InOutSine);
    MainLoop::Step(30, kFrame);
    // The start value has to come back bit for bit after 0.6 s, so no tolerance is allowed.
    EXPECT_EQ(value, 0.1f);
}

TEST_F(TweenTest, InfiniteLoopsKeepRunningAndIgnoreComplete) {
    int steps = 0;
    TweenHandle tween = Tween(1.0f, 0.1f).SetLoops(-1, LoopType::Yoyo).OnStepComplete([&] { ++steps; });
    MainLoop::Step(100, kFrame);  // twenty loops
    // An endless tween has no end to jump to, so Complete changes nothing. Its Duration is -1 for
    // the same reason.
    tween.Complete();
    EXPECT_TRUE(tween.IsPlaying());
    EXPECT_EQ(tween.CompletedLoops(), 20);
    EXPECT_EQ(steps, 20);
    EXPECT_EQ(tween.Duration(), -1.0f);
    MainLoop::Step(2, kFrame);
    // Two frames are 0.04 s of a 0.1 s loop.
    EXPECT_NEAR(tween.ElapsedPercentage(), 0.4f, 1e-4f);  // of the current loop
}

TEST_F(TweenTest, KillByIdTargetAndAll) {
    int x = 0;
    Log killed;
    // The name is captured by value because it is a parameter of this lambda, while the log is a
    // local of the test and is shared by reference.
    auto make = [&](const char* name) { return Tween(1.0f, 1.0f).OnKill([&killed, name] { killed.push_back(name); }); };
    TweenHandle byNumber = make("number").SetId(7);
    TweenHandle byName = make("name").SetId("guideTween");
    // The target is used as an identity for KillTarget; the tween does not write to x.
    TweenHandle byTarget = make("target").SetTarget(&x);
    TweenHandle plain = make("plain");
    MainLoop::Step(1, kFrame);

    EXPECT_TRUE(Tweens::IsTweening("guideTween"));
    EXPECT_EQ(Tweens::Kill("guideTween"), 1);
    EXPECT_FALSE(Tweens::IsTweening("guideTween"));
    EXPECT_EQ(Tweens::Kill("guideTween"), 0);
    EXPECT_TRUE(Tweens::IsTweening(7));
    EXPECT_EQ(Tweens::Kill(8), 0);
    EXPECT_EQ(Tweens::KillTarget(&x), 1);
    // Two of the four tweens are gone by now, leaving "number" and "plain" for KillAll.
    EXPECT_EQ(Tweens::TotalPlayingTweens(), 2);
    EXPECT_EQ(Tweens::KillAll(), 2);
    // The order is checked for the two single kills alone; KillAll's order is left open.
    EXPECT_EQ(killed.size(), 4u);
    EXPECT_EQ(killed[0], "name");
    EXPECT_EQ(killed[1], "target");
    for (TweenHandle h : {byNumber, byName, byTarget, plain}) {
        EXPECT_FALSE(h.IsActive());
    }
}

TEST_F(TweenTest, KillWithCompleteJumpsToTheEnd) {
    Log log;
    Tween(3.0f, 1.0f).SetId(1).OnComplete([&] { log.push_back("complete"); }).OnKill([&] { log.push_back("kill"); });
    MainLoop::Step(5, kFrame);
    // With the second argument true, the value jumps to its end and OnComplete fires before
    // OnKill.
    EXPECT_EQ(Tweens::Kill(1, true), 1);
    EXPECT_EQ(value, 3.0f);
    EXPECT_EQ(log, (Log{"complete", "kill"}));
}

TEST_F(TweenTest, StaleHandleNeverReachesTheTweenThatReusedItsSlot) {
    TweenHandle old = Tween(1.0f, 1.0f);
    old.Kill();
    MainLoop::Step(1, kFrame);  // frees the slot
    TweenHandle fresh = Tween(1.0f, 1.0f);
    // The old handle must recognise that its tween is gone, even if the new tween sits in the same
    // slot. If SetLoops reached the new one, Loops would be 5 and not the default 1.
    old.Kill();
    old.Pause();
    old.SetLoops(5);
    EXPECT_FALSE(old.IsActive());
    EXPECT_TRUE(fresh.IsPlaying());
    EXPECT_EQ(fresh.Loops(), 1);
}

TEST_F(TweenTest, UnscaledTweenIgnoresATimeScaleOfZero) {
    float scaled = 0.0f;
    Time::SetTimeScale(0.0f);
    TweenHandle unscaled = Tween(1.0f, 0.5f).SetUpdate(true);
    Tweens::To([&] { return scaled; }, [&](float v) { scaled = v; }, 1.0f, 0.5f);
    // Twenty-five frames are the full 0.5 s in unscaled time. The scaled tween advances by zero
    // each frame, yet it still counts as playing.
    MainLoop::Step(25, kFrame);
    EXPECT_EQ(value, 1.0f);
    EXPECT_FALSE(unscaled.IsActive());
    EXPECT_EQ(scaled, 0.0f);
    EXPECT_EQ(Tweens::TotalPlayingTweens(), 1);
}

// Logs its Update and LateUpdate, to place the tween steps in the frame.
class StageLogger : public Behaviour {
public:
    explicit StageLogger(Log* log) : log_(log) {}

protected:
    void Update() override { log_->push_back("update"); }
    void LateUpdate() override { log_->push_back("late update"); }

private:
    Log* log_;
};

TEST_F(TweenTest, NormalTweensStepAfterUpdateAndLateTweensAfterLateUpdate) {
    Log log;
    GameObject::Create("logger")->AddComponent<StageLogger>(&log);
    // The late tween is created first on purpose, so the order in the log comes from the stages
    // and not from creation.
    Tween(1.0f, 1.0f).SetUpdate(UpdateType::Late).OnUpdate([&] { log.push_back("late tween"); });
    Tween(1.0f, 1.0f).OnUpdate([&] { log.push_back("normal tween"); });
    MainLoop::Step(1, kFrame);
    EXPECT_EQ(log, (Log{"update", "normal tween", "late update", "late tween"}));
}

TEST_F(TweenTest, TweenCreatedDuringAStepStartsInTheNextStep) {
    Log log;
    // The first tween finishes in frame 1, and its callback adds another while the tweens are
    // being stepped. The new one has to wait for frame 2.
    Tween(1.0f, 0.02f).OnComplete([&] {
        Tween(2.0f, 1.0f).OnStart([&] { log.push_back("second starts at " + std::to_string(Time::frameCount())); });
    });
    MainLoop::Step(2, kFrame);
    EXPECT_EQ(log, (Log{"second starts at 2"}));
}

TEST_F(TweenTest, KillingDuringAStepIsSafe) {
    float other = 0.0f;
    // Both handles are declared before the callback runs because it captures them by reference,
    // and this one is filled in afterwards.
    TweenHandle second;
    TweenHandle first = Tween(1.0f, 1.0f);
    first.OnUpdate([&] {
        first.Kill();   // itself
        second.Kill();  // a tween later in the same walk
    });
    second = Tweens::To([&] { return other; }, [&](float v) { other = v; }, 1.0f, 1.0f);
    MainLoop::Step(3, kFrame);
    EXPECT_FALSE(first.IsActive());
    EXPECT_FALSE(second.IsActive());
    // The second tween is killed in frame 1 before its turn comes, so its setter has not run.
    EXPECT_EQ(other, 0.0f);
    EXPECT_EQ(Tweens::TotalActiveTweens(), 0);
}

TEST_F(TweenTest, PauseRestartAndKeptTweens) {
    TweenHandle tween = Tween(1.0f, 0.1f).SetEase(Ease::Linear).SetAutoKill(false);
    MainLoop::Step(2, kFrame);
    tween.Pause();
    // The five paused frames add no time: the value stays at 0.04 / 0.1 = 0.4, and three more
    // frames after Play finish the tween.
    MainLoop::Step(5, kFrame);
    EXPECT_NEAR(value, 0.4f, 1e-5f);
    tween.Play();
    MainLoop::Step(3, kFrame);
    EXPECT_EQ(value, 1.0f);
    EXPECT_TRUE(tween.IsComplete());
    EXPECT_TRUE(tween.IsActive()) << "auto-kill off keeps it";
    EXPECT_FALSE(tween.IsPlaying());
    tween.Restart();
    // Restart writes the start value at once, without a step. It uses the start stored earlier;
    // reading the getter again would have given 1.
    EXPECT_EQ(value, 0.0f);
    MainLoop::Step(1, kFrame);
    EXPECT_NEAR(value, 0.2f, 1e-5f);
}

TEST_F(TweenTest, RelativeEndIsAnOffsetFromTheStart) {
    value = 3.0f;
    // The given 2 is added to the start value of 3, so the tween ends at 5.
    Tween(2.0f, 0.1f).SetRelative();
    MainLoop::Step(5, kFrame);
    EXPECT_EQ(value, 5.0f);
}

TEST_F(TweenTest, CurveEaseDrivesProgress) {
    // Out and back: the curve returns to 0 at its end.
    AnimationCurve curve({{0.0f, 0.0f, 0.0f, 0.0f}, {0.5f, 1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f, 0.0f}});
    // The curve peaks at half the duration, so the value reaches 4 after 0.1 s. At the end the
    // curve is back at 0, and the tween finishes on the start value instead of being forced to 4.
    Tween(4.0f, 0.2f).SetEase(curve);
    MainLoop::Step(5, kFrame);
    EXPECT_NEAR(value, 4.0f, 1e-4f);
    MainLoop::Step(5, kFrame);
    EXPECT_NEAR(value, 0.0f, 1e-4f);
}

TEST_F(TweenTest, ThrowingSetterIsLoggedOnceAndKillsTheTween) {
    int errors = 0;
    Debug::SetSink([&](LogType type, std::string_view) { errors += type == LogType::Exception; });
    // The first step throws. The exception is logged and does not leave Step, and the tween is
    // killed, so the two later frames add no further errors.
    auto throwing = [](float) { throw std::runtime_error("target gone"); };
    TweenHandle tween = Tweens::To([] { return 0.0f; }, throwing, 1.0f, 1.0f);
    MainLoop::Step(3, kFrame);
    EXPECT_EQ(errors, 1);
    EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenTest, FadeTweensOnlyTheAlpha) {
    Color color(1.0f, 0.0f, 0.0f, 1.0f);
    Tweens::DOFade([&] { return color; }, [&](Color c) { color = c; }, 0.0f, 0.1f);
    MainLoop::Step(2, kFrame);
    // The fade reads the current color on each step and replaces the alpha alone. Had it kept the
    // color from its start, this green value would be overwritten.
    color.g = 0.5f;  // changed by someone else meanwhile
    MainLoop::Step(3, kFrame);
    EXPECT_EQ(color.a, 0.0f);
    EXPECT_EQ(color.r, 1.0f);
    EXPECT_EQ(color.g, 0.5f);
}

TEST_F(TweenTest, GlobalResetKillsEveryTweenWithoutCallingBack) {
    bool killed = false;
    // Endless loops rule out completion as the reason why the tween is gone after the reset.
    TweenHandle tween = Tween(1.0f, 1.0f).SetLoops(-1).OnKill([&] { killed = true; });
    MainLoop::Step(1, kFrame);
    const float before = value;
    ResetGlobalState();
    MainLoop::Step(3, kFrame);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_FALSE(killed);
    EXPECT_EQ(value, before);
    EXPECT_EQ(Tweens::TotalActiveTweens(), 0);
}

TEST_F(TweenTest, WaitForCompletionResumesTheAwaitingTask) {
    TweenHandle tween = Tween(1.0f, 0.1f);
    Task<void> done = WaitForCompletion(tween);
    // Four frames are 0.08 s, short of the 0.1 s duration. The fifth frame finishes the tween and
    // the waiting task within that same frame.
    MainLoop::Step(4, kFrame);
    EXPECT_FALSE(done.IsCompleted());
    MainLoop::Step(1, kFrame);
    EXPECT_TRUE(done.IsCompleted());
    // An empty handle has nothing to wait for, so its task is complete at once and an awaiter
    // would not hang.
    EXPECT_TRUE(WaitForCompletion(TweenHandle()).IsCompleted());
}

}  // namespace
}  // namespace engine

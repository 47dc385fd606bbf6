/*
 * Builds tween sequences, steps the main loop in frames of 0.02 s and checks which callbacks fired
 * in which frame and what the tweens wrote. A position in a sequence turns into a frame by
 * dividing by 0.02 and rounding up, so an item ending at 0.3 s finishes in frame 15. Items are
 * handed to a sequence before it starts; from then on the parent drives them, forwards or
 * backwards. The tweens and callbacks work on the floats and the log held by the fixture.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/GlobalState.h"
#include "engine/core/MainLoop.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"

namespace engine {
namespace {

using Log = std::vector<std::string>;
constexpr double kFrame = 0.02;

class SequenceTest : public ::testing::Test {
protected:
    void SetUp() override { ResetGlobalState(); }
    // This reset drops tweens that are still running while the floats and the log they point to
    // still exist.
    void TearDown() override { ResetGlobalState(); }

    // Linear easing makes a value equal to its end times the elapsed share of the duration, so the
    // expected numbers can be worked out by hand.
    TweenHandle Linear(float* target, float end, float duration) {
        return Tweens::To([target] { return *target; }, [target](float v) { *target = v; }, end, duration)
            .SetEase(Ease::Linear);
    }
    // Logs `what` with the frame it happened in.
    std::function<void()> Mark(const std::string& what) {
        // The text is captured by copy because the parameter may refer to a temporary. The frame
        // count is read when the callback fires, not when it is built.
        return [this, what] { log.push_back(what + "@" + std::to_string(Time::frameCount())); };
    }

    Log log;
    float a = 0.0f;
    float b = 0.0f;
    float c = 0.0f;
};

TEST_F(SequenceTest, ItemsAndCallbacksFireInOrderAtTheirTimes) {
    // A runs from 0 to 0.1 s, the interval lasts to 0.2 s and cb1 sits there. B runs from 0.2 to
    // 0.3 s, Join starts C together with B, and cb2 follows at 0.3 s. InsertCallback takes a time
    // from the start of the sequence, wherever the chain has got to.
    TweenHandle seq = Tweens::Sequence()
                          .Append(Linear(&a, 1.0f, 0.1f).OnStart(Mark("A start")).OnComplete(Mark("A done")))
                          .AppendInterval(0.1f)
                          .AppendCallback(Mark("cb1"))
                          .Append(Linear(&b, 1.0f, 0.1f).OnComplete(Mark("B done")))
                          .Join(Linear(&c, 1.0f, 0.05f).OnComplete(Mark("C done")))
                          .AppendCallback(Mark("cb2"))
                          .InsertCallback(0.05f, Mark("mid A"))
                          .OnComplete(Mark("seq done"));
    EXPECT_FLOAT_EQ(seq.Duration(), 0.3f);
    // Twelve frames are 0.24 s, so B and C have each played 0.04 s: 0.04 / 0.1 = 0.4 and 0.04 /
    // 0.05 = 0.8.
    MainLoop::Step(12, kFrame);
    EXPECT_NEAR(b, 0.4f, 1e-4f);  // B and C both began at 0.2 s
    EXPECT_NEAR(c, 0.8f, 1e-4f);
    MainLoop::Step(10, kFrame);
    // Times between frames fire in the next one: 0.05 s in frame 3 and 0.25 s in frame 13. In
    // frame 15 the item comes first, then the callback after it, then the sequence's own
    // completion.
    EXPECT_EQ(log,
              (Log{"A start@1", "mid A@3", "A done@5", "cb1@10", "C done@13", "B done@15", "cb2@15", "seq done@15"}));
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(b, 1.0f);
    EXPECT_EQ(c, 1.0f);
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(SequenceTest, DelaysAndPrependedIntervalsMoveItems) {
    // The prepended 0.04 s shifts the item, whose own delay of 0.1 s still counts. It starts at
    // 0.14 s, frame 7, and ends at 0.24 s, frame 12.
    Tweens::Sequence()
        .Append(Linear(&a, 1.0f, 0.1f).SetDelay(0.1f).OnStart(Mark("A start")))
        .PrependInterval(0.04f)
        .AppendCallback(Mark("end"));
    MainLoop::Step(15, kFrame);
    EXPECT_EQ(log, (Log{"A start@7", "end@12"}));
}

TEST_F(SequenceTest, YoyoSequencePlaysBackToTheStart) {
    int callbacks = 0;
    TweenHandle seq = Tweens::Sequence()
                          .Append(Linear(&a, 1.0f, 0.1f))
                          .Append(Linear(&b, 2.0f, 0.1f))
                          .AppendCallback([&] { ++callbacks; })
                          .SetLoops(2, LoopType::Yoyo);
    // One pass lasts 0.2 s, so 0.26 s is 0.06 s into the way back, at position 0.14 s. B is then
    // 0.04 s into its tween: 0.4 * 2 = 0.8.
    MainLoop::Step(13, kFrame);  // on the way back through B
    EXPECT_EQ(a, 1.0f);
    EXPECT_NEAR(b, 0.8f, 1e-4f);
    MainLoop::Step(3, kFrame);  // back inside A
    EXPECT_NEAR(a, 0.8f, 1e-4f);
    EXPECT_EQ(b, 0.0f);
    MainLoop::Step(4, kFrame);
    EXPECT_EQ(a, 0.0f);
    EXPECT_EQ(b, 0.0f);
    EXPECT_EQ(callbacks, 1) << "callbacks fire going forward only";
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(SequenceTest, RestartingLoopRewindsEveryItem) {
    int started = 0;
    Tweens::Sequence()
        .AppendCallback([&] { ++started; })
        .Append(Linear(&a, 1.0f, 0.1f))
        .Append(Linear(&b, 1.0f, 0.1f))
        .SetLoops(2);
    // At 0.24 s the second loop is 0.04 s old, so A stands at 0.4. B has not begun again, and
    // without a rewind it would still hold 1.
    MainLoop::Step(12, kFrame);  // early in the second loop
    EXPECT_NEAR(a, 0.4f, 1e-4f);
    EXPECT_EQ(b, 0.0f) << "rewound, not left at its end";
    EXPECT_EQ(started, 2);
}

TEST_F(SequenceTest, NestedSequencePlaysInsideItsParent) {
    TweenHandle inner = Tweens::Sequence().Append(Linear(&a, 1.0f, 0.1f)).AppendCallback(Mark("inner end"));
    Tweens::Sequence().AppendInterval(0.1f).Append(inner).AppendCallback(Mark("outer end"));
    // The inner sequence begins at 0.1 s, so after 0.14 s its tween is at 0.4. It ends at 0.2 s,
    // where its own callback must come before the parent's.
    MainLoop::Step(7, kFrame);
    EXPECT_NEAR(a, 0.4f, 1e-4f);
    MainLoop::Step(5, kFrame);
    EXPECT_EQ(log, (Log{"inner end@10", "outer end@10"}));
}

TEST_F(SequenceTest, KillingTheSequenceFromItsOwnCallbackKillsItsTweens) {
    TweenHandle child = Linear(&b, 1.0f, 1.0f).OnKill(Mark("child killed"));
    TweenHandle seq = Tweens::Sequence().SetId("seq");
    // The callback at 0.04 s kills the sequence while it is being stepped in frame 2. The child
    // has not begun yet, but it belongs to the sequence, so its OnKill fires and b is not written.
    seq.Append(Linear(&a, 1.0f, 0.04f)).AppendCallback([] { Tweens::Kill("seq"); }).Append(child);
    MainLoop::Step(4, kFrame);
    EXPECT_FALSE(seq.IsActive());
    EXPECT_FALSE(child.IsActive());
    EXPECT_EQ(log, (Log{"child killed@2"}));
    EXPECT_EQ(b, 0.0f);
}

TEST_F(SequenceTest, CompleteRunsEveryItemToItsEnd) {
    TweenHandle seq = Tweens::Sequence()
                          .Append(Linear(&a, 1.0f, 1.0f))
                          .AppendCallback(Mark("cb"))
                          .Append(Linear(&b, 2.0f, 1.0f))
                          .OnComplete(Mark("done"));
    MainLoop::Step(1, kFrame);
    // Completing jumps through the remaining items in order, including the callback between them.
    // No further frame is stepped, so both entries carry frame 1.
    seq.Complete();
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(b, 2.0f);
    EXPECT_EQ(log, (Log{"cb@1", "done@1"}));
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(SequenceTest, InvalidBuildingIsIgnoredWithAWarning) {
    int warnings = 0;
    // The sink counts warnings, one for each of the four refused calls below.
    Debug::SetSink([&](LogType type, std::string_view) { warnings += type == LogType::Warning; });
    TweenHandle running = Linear(&a, 1.0f, 1.0f);
    // This step starts the tween, and a tween that has started on its own can no longer be
    // appended.
    MainLoop::Step(1, kFrame);
    TweenHandle seq = Tweens::Sequence().AppendInterval(1.0f);
    seq.Append(running);  // already playing on its own
    TweenHandle nested = Linear(&b, 1.0f, 1.0f);
    Tweens::Sequence().Append(nested);
    seq.Append(nested);                      // already in another sequence
    running.Append(Linear(&c, 1.0f, 1.0f));  // not a sequence
    MainLoop::Step(1, kFrame);
    seq.AppendInterval(1.0f);  // started
    EXPECT_EQ(warnings, 4);
    EXPECT_EQ(seq.Duration(), 1.0f);
    EXPECT_TRUE(running.IsPlaying());
}

// An endless item would leave the sequence with no finite length, so it counts as a single pass of
// 0.1 s.
TEST_F(SequenceTest, InfiniteLoopsInsideASequencePlayOnce) {
    Debug::SetSink([](LogType, std::string_view) {});
    TweenHandle seq = Tweens::Sequence().Append(Linear(&a, 1.0f, 0.1f).SetLoops(-1));
    EXPECT_FLOAT_EQ(seq.Duration(), 0.1f);
}

}  // namespace
}  // namespace engine

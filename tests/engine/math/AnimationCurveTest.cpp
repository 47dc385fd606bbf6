/*
 * Checks piecewise cubic curves: evaluation between keys, clamping beyond them, preset shapes and
 * edits to the key list. Keyframe initialisers give time, value, in tangent and out tangent, and a
 * segment is shaped by its left key's out tangent and its right key's in tangent. The last test
 * edits one curve step by step, so each expected index depends on the edits before it.
 */
#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

#include "engine/math/AnimationCurve.h"

namespace engine {
namespace {

TEST(AnimationCurveTest, TwoKeyLinearIsAStraightLine) {
    const AnimationCurve exact = AnimationCurve::Linear(0, 0, 2, 10);
    const AnimationCurve awkward = AnimationCurve::Linear(1, 3, 4, -2);  // slope -5/3
    for (float t : {0.0f, 0.1f, 0.5f, 1.0f, 1.3f, 1.999f, 2.0f}) {
        EXPECT_FLOAT_EQ(exact.Evaluate(t), 5.0f * t) << t;
    }
    for (float t : {1.0f, 1.5f, 2.0f, 2.75f, 3.9f, 4.0f}) {
        // The slope is not representable: exact up to float rounding of values near 3.
        EXPECT_NEAR(awkward.Evaluate(t), 3.0f - 5.0f * (t - 1.0f) / 3.0f, 1e-6f) << t;
    }
}

TEST(AnimationCurveTest, HermiteScalesTangentsByTheSegmentDuration) {
    // Tangents are slopes per unit of time, while the Hermite basis runs on s from 0 to 1, so they
    // are multiplied by the duration. Without that, the second case would give 1 + 0.125 * 1 =
    // 1.125 and not 1.25.
    struct Case {
        Keyframe a, b;
        float t, expected;
    };
    const Case cases[] = {
        // m0 = 1 * 1, m1 = 0; s = 0.5: 0.5 * 1 + 0.125 * 1.
        {{0, 0, 0, 1}, {1, 1, 0, 0}, 0.5f, 0.625f},
        // Duration 2: m0 = 2; s = 0.5: 0.5 * 2 + 0.125 * 2.
        {{0, 0, 0, 1}, {2, 2, 0, 0}, 1.0f, 1.25f},
        // Duration 4, m0 = -8, m1 = 12, s = 0.25:
        // 0.84375 * 1 + 0.140625 * -8 + 0.15625 * 3 - 0.046875 * 12.
        {{0, 1, 0, -2}, {4, 3, 3, 0}, 1.0f, -0.375f},
    };
    for (const Case& c : cases) {
        const AnimationCurve curve({c.a, c.b});
        EXPECT_NEAR(curve.Evaluate(c.t), c.expected, 1e-6f) << c.t;
    }
}

TEST(AnimationCurveTest, ClampsOutsideTheKeysAndHandlesDegenerateCurves) {
    const AnimationCurve curve = AnimationCurve::Linear(1, 5, 3, 9);
    EXPECT_EQ(curve.Evaluate(-10.0f), 5.0f);
    EXPECT_EQ(curve.Evaluate(1.0f), 5.0f);
    EXPECT_EQ(curve.Evaluate(3.0f), 9.0f);
    EXPECT_EQ(curve.Evaluate(100.0f), 9.0f);
    // NaN compares false with every key time, so it needs a defined result: the first key's value.
    EXPECT_EQ(curve.Evaluate(std::numeric_limits<float>::quiet_NaN()), 5.0f);
    EXPECT_EQ(AnimationCurve().Evaluate(1.0f), 0.0f);
    const AnimationCurve single({Keyframe{2, 7, 1, 1}});
    EXPECT_EQ(single.Evaluate(0.0f), 7.0f);
    EXPECT_EQ(single.Evaluate(5.0f), 7.0f);
}

TEST(AnimationCurveTest, PresetShapes) {
    const AnimationCurve ease = AnimationCurve::EaseInOut(0, 10, 2, 20);
    EXPECT_FLOAT_EQ(ease.Evaluate(1.0f), 15.0f);
    // Time 0.5 of 2 gives s = 0.25, and 3 * 0.0625 - 2 * 0.015625 = 0.15625, so the curve has
    // risen from 10 to 11.5625.
    EXPECT_FLOAT_EQ(ease.Evaluate(0.5f), 10.0f + 10.0f * 0.15625f);  // smoothstep(0.25)
    const AnimationCurve constant = AnimationCurve::Constant(0, 1, 4);
    for (float t : {-1.0f, 0.0f, 0.3f, 1.0f, 2.0f}) EXPECT_EQ(constant.Evaluate(t), 4.0f);
}

TEST(AnimationCurveTest, InfiniteTangentHoldsTheLeftValue) {
    const float inf = std::numeric_limits<float>::infinity();
    // An infinite tangent cannot go through the cubic, so one at either end turns the segment into
    // a step: 1 holds until just before time 1, where the right key takes over.
    const AnimationCurve step({Keyframe{0, 1, 0, inf}, Keyframe{1, 5, 0, 0}});
    EXPECT_EQ(step.Evaluate(0.5f), 1.0f);
    EXPECT_EQ(step.Evaluate(0.999f), 1.0f);
    EXPECT_EQ(step.Evaluate(1.0f), 5.0f);
    const AnimationCurve stepIn({Keyframe{0, 1, 0, 0}, Keyframe{1, 5, inf, 0}});
    EXPECT_EQ(stepIn.Evaluate(0.5f), 1.0f);
}

TEST(AnimationCurveTest, KeysStaySortedAndSegmentsAreFoundByTime) {
    AnimationCurve curve({Keyframe{2, 20}, Keyframe{0, 0}});
    ASSERT_EQ(curve.length(), 2);
    EXPECT_EQ(curve[0].time, 0.0f);
    EXPECT_EQ(curve.AddKey(1, 10), 1);
    EXPECT_EQ(curve.AddKey(Keyframe{3, 30}), 3);
    EXPECT_EQ(curve.AddKey(-1, -10), 0);
    EXPECT_EQ(curve.AddKey(1, 99), -1);  // a key already sits at t = 1
    ASSERT_EQ(curve.length(), 5);
    for (int i = 1; i < curve.length(); ++i) EXPECT_LT(curve.keys()[i - 1].time, curve.keys()[i].time);
    EXPECT_EQ(curve.Evaluate(2.0f), 20.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(2.5f), 25.0f);  // flat tangents: symmetric midpoint of 20..30
    // The key at -1 moves to time 5, leaving 0, 1, 2, 3, 5. Its new index is therefore 4, and the
    // removal below drops the key at 0.
    EXPECT_EQ(curve.MoveKey(0, Keyframe{5, 50}), 4);
    curve.RemoveKey(0);
    EXPECT_EQ(curve.keys().front().time, 1.0f);
    EXPECT_THROW(curve.RemoveKey(10), std::out_of_range);
    EXPECT_THROW(curve[-1], std::out_of_range);
}

}  // namespace
}  // namespace engine

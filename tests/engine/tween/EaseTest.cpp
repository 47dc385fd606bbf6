/*
 * Checks the easing formulas at times 0, 0.5 and 1, then the extra shape parameters and the use of
 * an AnimationCurve as an ease. The tests call EaseFunction::Evaluate directly and share no state,
 * so they need neither a reset nor a frame loop.
 */
#include <gtest/gtest.h>

#include "engine/math/AnimationCurve.h"
#include "engine/tween/Ease.h"

namespace engine {
namespace {

struct EaseCase {
    Ease ease;
    float atHalf;  // worked out by hand from the formulas
};

TEST(EaseTest, EndsAreExactAndMidpointsMatchHandValues) {
    const EaseCase cases[] = {
        {Ease::Linear, 0.5f},          {Ease::InSine, 0.29289322f},  // 1 - cos(pi/4)
        {Ease::OutSine, 0.70710678f},                                // sin(pi/4)
        {Ease::InOutSine, 0.5f},       {Ease::InQuad, 0.25f},       {Ease::OutQuad, 0.75f},
        {Ease::InOutQuad, 0.5f},       {Ease::InCubic, 0.125f},     {Ease::OutCubic, 0.875f},
        {Ease::InOutCubic, 0.5f},      {Ease::InQuart, 0.0625f},    {Ease::OutQuart, 0.9375f},
        {Ease::InOutQuart, 0.5f},      {Ease::InQuint, 0.03125f},   {Ease::OutQuint, 0.96875f},
        {Ease::InOutQuint, 0.5f},      {Ease::InExpo, 0.03125f},     // 2^-5
        {Ease::OutExpo, 0.96875f},                                   // 1 - 2^-5
        {Ease::InOutExpo, 0.5f},       {Ease::InCirc, 0.13397460f},  // 1 - sqrt(3/4)
        {Ease::OutCirc, 0.86602540f},                                // sqrt(3/4)
        {Ease::InOutCirc, 0.5f},       {Ease::InBack, -0.0876975f},  // 2.70158 / 8 - 1.70158 / 4
        {Ease::OutBack, 1.0876975f},   {Ease::InOutBack, 0.5f},     {Ease::InElastic, -0.015625f},  // -2^-5 sin(pi/6)
        {Ease::OutElastic, 1.015625f}, {Ease::InOutElastic, 0.5f},  {Ease::InBounce, 0.234375f},  // 1 - OutBounce(0.5)
        {Ease::OutBounce, 0.765625f},  // 7.5625 (0.5 - 1.5/2.75)^2 + 0.75
        {Ease::InOutBounce, 0.5f},
    };
    for (const auto& c : cases) {
        // The trace adds the enum's number to a failure, since the rows carry no name.
        SCOPED_TRACE(static_cast<int>(c.ease));
        // The ends are compared exactly: an ease returning slightly less than 1 at time 1 would
        // leave a value short of its target. The midpoints involve roots and sines, so they get a
        // tolerance.
        EXPECT_EQ(EaseFunction::Evaluate(c.ease, 0.0f), 0.0f);
        EXPECT_EQ(EaseFunction::Evaluate(c.ease, 1.0f), 1.0f);
        EXPECT_NEAR(EaseFunction::Evaluate(c.ease, 0.5f), c.atHalf, 1e-5f);
    }
}

// With overshoot s, InBack at 0.5 is (s + 1) / 8 - s / 4, which gives 0.125 for s = 0. The same
// argument serves as the amplitude for OutElastic.
TEST(EaseTest, OvershootAndElasticParametersChangeTheShape) {
    // Overshoot 0 turns the back ease into a plain cubic.
    EXPECT_NEAR(EaseFunction::Evaluate(Ease::InBack, 0.5f, 0.0f, 0.0f), 0.125f, 1e-6f);
    // Amplitude below 1 counts as 1; period 0 means the default.
    EXPECT_NEAR(EaseFunction::Evaluate(Ease::OutElastic, 0.5f, 0.5f, 0.0f), 1.015625f, 1e-5f);
    // Amplitude is equal on both sides, so a difference can come from the period alone.
    EXPECT_NE(EaseFunction::Evaluate(Ease::OutElastic, 0.5f, 1.0f, 0.2f),
              EaseFunction::Evaluate(Ease::OutElastic, 0.5f, 1.0f, 0.3f));
}

TEST(EaseTest, CurveEaseMapsTheKeyRangeOntoTime) {
    // The keys span times 0 to 2, so input 0.25 is looked up at time 0.5 and gives 1. The curve's
    // values are not normalized: input 1 gives 4.
    const AnimationCurve curve = AnimationCurve::Linear(0.0f, 0.0f, 2.0f, 4.0f);
    EXPECT_FLOAT_EQ(EaseFunction::Evaluate(curve, 0.25f), 1.0f);
    EXPECT_FLOAT_EQ(EaseFunction::Evaluate(curve, 1.0f), 4.0f);
    EXPECT_FLOAT_EQ(EaseFunction::Evaluate(AnimationCurve(), 0.3f), 0.3f);  // no keys: linear
}

}  // namespace
}  // namespace engine

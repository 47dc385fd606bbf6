/*
 * Pins the scalar helpers at values where they are easy to get wrong: rounding ties, angles that
 * wrap, zero-width ranges, negative steps and floats too large for an int. SmoothDamp alone works
 * with state, a velocity that the caller owns and passes in again at each step.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/math/Mathf.h"

namespace engine {
namespace {

TEST(MathfTest, ApproximatelyUsesRelativeAndTinyAbsoluteTolerance) {
    struct Case {
        float a, b;
        bool expected;
    };
    // The allowed gap grows with the operands: at 1e6 it is about 1, so 0.5 passes and 2 fails,
    // while at 1 a gap of 1e-5 is already too much.
    const Case cases[] = {
        {1.0f, 1.0f + 1e-7f, true}, {1.0f, 1.00001f, false}, {0.0f, 1e-45f, true},  // within Epsilon * 8
        {0.0f, 1e-6f, false},                                                       // no 1e-6 absolute slack near zero
        {1e6f, 1e6f + 0.5f, true},                                                  // relative: 1e-6 * 1e6 = 1
        {1e6f, 1e6f + 2.0f, false}, {-3.0f, 3.0f, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Mathf::Approximately(c.a, c.b), c.expected) << c.a << " vs " << c.b;
    }
}

TEST(MathfTest, MoveTowardsStopsAtTargetAndMovesAwayForNegativeDelta) {
    struct Case {
        float current, target, maxDelta, expected;
    };
    const Case cases[] = {
        {0.0f, 10.0f, 3.0f, 3.0f}, {0.0f, 10.0f, 20.0f, 10.0f},  // never overshoots
        {5.0f, -5.0f, 2.0f, 3.0f}, {0.0f, 10.0f, -1.0f, -1.0f},  // negative delta pushes away
        {4.0f, 4.0f, 1.0f, 4.0f},
    };
    // A step longer than the remaining distance returns the target itself, as 20 does against a
    // distance of 10.
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(Mathf::MoveTowards(c.current, c.target, c.maxDelta), c.expected);
    }
}

TEST(MathfTest, ClampSignAndLerpFamilies) {
    EXPECT_EQ(Mathf::Clamp01(-1.0f), 0.0f);
    EXPECT_EQ(Mathf::Clamp01(0.25f), 0.25f);
    EXPECT_EQ(Mathf::Clamp01(2.0f), 1.0f);
    EXPECT_EQ(Mathf::Clamp(7, 0, 5), 5);
    EXPECT_EQ(Mathf::Clamp(-7, 0, 5), 0);
    EXPECT_EQ(Mathf::Sign(3.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    // Zero of either sign counts as positive, unlike the mathematical sign function, which gives
    // 0.
    EXPECT_EQ(Mathf::Sign(-0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-2.0f), -1.0f);
    EXPECT_EQ(Mathf::Lerp(10.0f, 20.0f, 1.5f), 20.0f);
    EXPECT_EQ(Mathf::LerpUnclamped(10.0f, 20.0f, 1.5f), 25.0f);
    EXPECT_EQ(Mathf::InverseLerp(10.0f, 20.0f, 15.0f), 0.5f);
    EXPECT_EQ(Mathf::InverseLerp(10.0f, 20.0f, 30.0f), 1.0f);
    // A range of zero width would divide by zero, so the result is defined as 0.
    EXPECT_EQ(Mathf::InverseLerp(5.0f, 5.0f, 7.0f), 0.0f);
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0.0f, 1.0f, 0.5f), 0.5f);
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0.0f, 1.0f, 0.25f), 0.15625f);
    // Repeat wraps into 0 up to the length, so -1 becomes -1 + 3 = 2, where fmod would keep -1.
    EXPECT_FLOAT_EQ(Mathf::Repeat(-1.0f, 3.0f), 2.0f);
    EXPECT_FLOAT_EQ(Mathf::Repeat(7.5f, 3.0f), 1.5f);
    // Going 1 past the length of 3 reflects back to 3 - 1 = 2.
    EXPECT_FLOAT_EQ(Mathf::PingPong(4.0f, 3.0f), 2.0f);
    EXPECT_FLOAT_EQ(Mathf::PingPong(1.0f, 3.0f), 1.0f);
}

TEST(MathfTest, AngleHelpersTakeTheShortWayRound) {
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(10.0f, 350.0f), -20.0f);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350.0f, 10.0f), 20.0f);
    // An exact half turn comes out as +180, and 540 - 360 gives the same.
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(0.0f, 180.0f), 180.0f);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(0.0f, 540.0f), 180.0f);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(0.0f, -190.0f), 170.0f);
    // The result is not wrapped: 350 + 0.5 * 20 is 360, not 0.
    EXPECT_FLOAT_EQ(Mathf::LerpAngle(350.0f, 10.0f, 0.5f), 360.0f);
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350.0f, 10.0f, 5.0f), 355.0f);
    // Only 20 degrees remain, so the step of 50 ends at the target as it was passed in, 10 and not
    // 370.
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350.0f, 10.0f, 50.0f), 10.0f);
}

TEST(MathfTest, RoundingSendsHalvesToEven) {
    struct Case {
        float value;
        int expected;
    };
    const Case cases[] = {
        {2.5f, 2}, {3.5f, 4}, {-2.5f, -2}, {-1.5f, -2}, {0.5f, 0}, {1.4999f, 1}, {1.5001f, 2}, {-0.4f, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Mathf::RoundToInt(c.value), c.expected) << c.value;
        EXPECT_EQ(Mathf::Round(c.value), static_cast<float>(c.expected)) << c.value;
    }
    // Floor goes towards negative infinity, where a plain cast to int would give 0.
    EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
    EXPECT_EQ(Mathf::CeilToInt(-0.5f), 0);
    EXPECT_EQ(Mathf::CeilToInt(1.01f), 2);
    // Out-of-range floats saturate instead of overflowing.
    EXPECT_EQ(Mathf::RoundToInt(1e20f), 2147483647);
    // Written as a subtraction because 2147483648 does not fit in an int.
    EXPECT_EQ(Mathf::FloorToInt(-1e20f), -2147483647 - 1);
}

TEST(MathfTest, PowersOfTwo) {
    struct Case {
        int value, next;
        bool isPower;
    };
    const Case cases[] = {
        {0, 0, false},  {1, 1, true}, {2, 2, true}, {3, 4, false}, {1000, 1024, false}, {1 << 30, 1 << 30, true},
        {-4, 0, false},
    };
    // Zero and negative values are not powers of two, and their next power is given as 0.
    for (const Case& c : cases) {
        EXPECT_EQ(Mathf::NextPowerOfTwo(c.value), c.next) << c.value;
        EXPECT_EQ(Mathf::IsPowerOfTwo(c.value), c.isPower) << c.value;
    }
    // The next power would be 2^31, beyond the int range, so 1 << 30 is the largest accepted
    // value.
    EXPECT_THROW(Mathf::NextPowerOfTwo((1 << 30) + 1), std::out_of_range);
    EXPECT_EQ(Mathf::ClosestPowerOfTwo(5), 4);
    EXPECT_EQ(Mathf::ClosestPowerOfTwo(7), 8);
}

TEST(MathfTest, SmoothDampApproachesWithoutOvershoot) {
    float current = 0.0f;
    float velocity = 0.0f;
    float previous = current;
    for (int i = 0; i < 100; ++i) {  // 2 s of 0.02 s steps
        // SmoothDamp reads velocity and writes it back. Resetting it between calls would make
        // every step start from rest.
        current = Mathf::SmoothDamp(current, 10.0f, velocity, 0.3f, Mathf::Infinity, 0.02f);
        EXPECT_GE(current, previous);
        EXPECT_LE(current, 10.0f);
        previous = current;
    }
    EXPECT_NEAR(current, 10.0f, 1e-2f);
    // A zero step changes nothing and keeps the velocity finite.
    const float before = velocity;
    EXPECT_EQ(Mathf::SmoothDamp(current, 10.0f, velocity, 0.3f, Mathf::Infinity, 0.0f), current);
    EXPECT_EQ(velocity, before);
}

TEST(MathfTest, SmoothDampRespectsMaxSpeed) {
    float velocity = 0.0f;
    float current = 0.0f;
    // The target is far enough away that the speed limit governs the whole run: 50 steps * 0.02 s
    // * 5 = 5 units at most.
    for (int i = 0; i < 50; ++i) current = Mathf::SmoothDamp(current, 1000.0f, velocity, 0.1f, 5.0f, 0.02f);
    // One second at no more than 5 units per second.
    EXPECT_LE(current, 5.0f + 1e-3f);
    // The lower bound leaves room for speeding up from rest.
    EXPECT_GT(current, 4.0f);
}

}  // namespace
}  // namespace engine

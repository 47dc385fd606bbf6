/*
 * Checks RandomGenerator and the global Random facade: repeatable sequences, exact range ends and
 * the shape of geometric samples. A generator is a small state that moves on with every draw, so
 * tests reseed it or set its state again before they expect the same output. Range includes both
 * ends for floats but leaves out the maximum for ints. The facade shares one generator across the
 * process, so its test resets it at the end.
 */
#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

#include "engine/math/MathTestUtil.h"
#include "engine/math/Random.h"

namespace engine {
namespace {

// The generator is taken by reference, so a second call continues where the first one stopped.
std::vector<std::uint32_t> Draw(RandomGenerator& rng, int count) {
    std::vector<std::uint32_t> values;
    for (int i = 0; i < count; ++i) values.push_back(rng.Next());
    return values;
}

// Solves t = x ^ (x << 11) for x, to build a state whose next output is chosen.
std::uint32_t InvertXorShiftLeft11(std::uint32_t t) {
    std::uint32_t x = 0;
    // Works from the lowest bit up, since bit i of t is bit i of x XOR bit i - 11 of x, which is
    // already solved. For t = 0x801, bit 0 gives 1 and bit 11 gives 1 ^ 1 = 0, so x = 1.
    for (int i = 0; i < 32; ++i) {
        const std::uint32_t carried = i >= 11 ? (x >> (i - 11)) & 1u : 0u;
        x |= (((t >> i) & 1u) ^ carried) << i;
    }
    return x;
}

TEST(RandomTest, SameSeedGivesSameSequence) {
    RandomGenerator a(1234);
    RandomGenerator b(1234);
    RandomGenerator c(1235);
    const auto first = Draw(a, 100);
    EXPECT_EQ(first, Draw(b, 100));
    EXPECT_NE(first, Draw(c, 100));
    a.InitState(1234);
    EXPECT_EQ(Draw(a, 100), first);
    const RandomGenerator::State saved = a.state();
    const auto next = Draw(a, 10);
    a.SetState(saved);
    EXPECT_EQ(Draw(a, 10), next);
}

TEST(RandomTest, SequenceIsPinnedAcrossPlatforms) {
    // Golden values: a change here breaks every recorded seeded run.
    RandomGenerator rng(0);
    const std::vector<std::uint32_t> expected = {0x8F79F96Fu, 0x043B5A08u, 0xBC79BD5Eu, 0xB090AA8Bu};
    EXPECT_EQ(Draw(rng, 4), expected);
    RandomGenerator seeded(42);
    EXPECT_EQ(seeded.Range(0, 1000), 148);
}

TEST(RandomTest, ValueAndFloatRangeReachBothEnds) {
    RandomGenerator rng;
    rng.SetState({0u, 1u, 2u, 0u});  // next output 0
    EXPECT_EQ(rng.value(), 0.0f);
    rng.SetState({0u, 1u, 2u, 0u});
    EXPECT_EQ(rng.Range(2.0f, 5.0f), 2.0f);
    // With the last word 0 the output is t ^ (t >> 8), here 0xFF00FF00 ^ 0x00FF00FF. Each draw
    // moves the state on, hence the repeated SetState.
    const RandomGenerator::State allOnes{InvertXorShiftLeft11(0xFF00FF00u), 1u, 2u, 0u};  // next output all ones
    rng.SetState(allOnes);
    EXPECT_EQ(rng.Next(), 0xFFFFFFFFu);
    rng.SetState(allOnes);
    EXPECT_EQ(rng.value(), 1.0f);
    rng.SetState(allOnes);
    EXPECT_EQ(rng.Range(2.0f, 5.0f), 5.0f);
    rng.SetState(allOnes);
    // The bounds lie close to the float limit, yet the result must neither overflow nor miss the
    // end.
    EXPECT_EQ(rng.Range(-1e30f, 3e38f), 3e38f);
}

TEST(RandomTest, FloatRangeStaysWithinBounds) {
    RandomGenerator rng(7);
    for (int i = 0; i < 20000; ++i) {
        const float v = rng.value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        const float r = rng.Range(-3.5f, 0.25f);
        ASSERT_GE(r, -3.5f);
        ASSERT_LE(r, 0.25f);
        // Reversed float bounds are accepted and cover the same interval.
        const float swapped = rng.Range(10.0f, 5.0f);
        ASSERT_GE(swapped, 5.0f);
        ASSERT_LE(swapped, 10.0f);
    }
}

TEST(RandomTest, IntRangeExcludesMaxAndCoversTheRest) {
    RandomGenerator rng(99);
    std::set<int> seen;
    for (int i = 0; i < 20000; ++i) {
        const int v = rng.Range(-3, 4);
        ASSERT_GE(v, -3);
        ASSERT_LT(v, 4);
        seen.insert(v);
        // The width of this range, 2^32 - 1, does not fit in an int.
        const int wide = rng.Range(INT_MIN, INT_MAX);
        ASSERT_LT(wide, INT_MAX);
    }
    EXPECT_EQ(seen.size(), 7u);
    EXPECT_EQ(rng.Range(5, 5), 5);
    // Unlike the float version, a reversed int range is treated as empty and gives its first
    // argument.
    EXPECT_EQ(rng.Range(5, 2), 5);
    EXPECT_EQ(rng.Range(5, 6), 5);
}

TEST(RandomTest, GeometricSamples) {
    RandomGenerator rng(2024);
    Vector3 sphereMean;
    for (int i = 0; i < 5000; ++i) {
        ASSERT_LE(rng.insideUnitSphere().magnitude(), 1.0f);
        ASSERT_LE(rng.insideUnitCircle().magnitude(), 1.0f);
        const Vector3 onSphere = rng.onUnitSphere();
        ASSERT_NEAR(onSphere.magnitude(), 1.0f, 1e-5f);
        // For 5000 even directions the mean has a length of about 1/√5000 = 0.014, well under the
        // 0.05 limit below.
        sphereMean += onSphere;
        const Quaternion q = rng.rotation();
        ASSERT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f);
        const Quaternion u = rng.rotationUniform();
        ASSERT_NEAR(Quaternion::Dot(u, u), 1.0f, 1e-5f);
    }
    // Directions spread evenly: their mean sits near the centre.
    EXPECT_LT((sphereMean / 5000.0f).magnitude(), 0.05f);
}

TEST(RandomTest, GlobalFacadeResetsToTheDefaultSeed) {
    Random::InitState(77);
    RandomGenerator local(77);
    EXPECT_EQ(Random::value(), local.value());
    EXPECT_EQ(Random::Range(0, 100), local.Range(0, 100));
    Random::Reset();
    RandomGenerator fresh;
    EXPECT_EQ(Draw(Random::Global(), 5), Draw(fresh, 5));
    EXPECT_EQ(&Random::Global(), &Random::Global());
    Random::Reset();
}

}  // namespace
}  // namespace engine

#pragma once

#include <cstdint>

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

// Deterministic pseudo-random generator (xorshift128 seeded through splitmix32): the same
// seed gives the same sequence on every platform and compiler.
class RandomGenerator {
public:
    static constexpr std::uint32_t DefaultSeed = 0x2545F491u;

    struct State {
        std::uint32_t s0, s1, s2, s3;
    };

    explicit RandomGenerator(std::uint32_t seed = DefaultSeed);

    void InitState(std::uint32_t seed);
    State state() const { return state_; }
    void SetState(const State& s);  // an all-zero state is replaced by the default seed's

    std::uint32_t Next();
    float value();                      // uniform in [0, 1], both ends included
    float Range(float min, float max);  // uniform between min and max, both ends included
    int Range(int min, int max);        // uniform in [min, max); min when max <= min
    Vector3 insideUnitSphere();
    Vector2 insideUnitCircle();
    Vector3 onUnitSphere();
    Quaternion rotation();  // uniformly distributed unit quaternion
    Quaternion rotationUniform();
    // Hue, saturation, value and alpha drawn uniformly from their ranges.
    Color ColorHSV(float hueMin = 0.0f, float hueMax = 1.0f, float saturationMin = 0.0f, float saturationMax = 1.0f,
                   float valueMin = 0.0f, float valueMax = 1.0f, float alphaMin = 1.0f, float alphaMax = 1.0f);

private:
    std::uint32_t Below(std::uint32_t bound);  // uniform in [0, bound), bound > 0

    State state_{};
};

// Process-wide generator, as the engine's usual static Random.
struct Random {
    static RandomGenerator& Global();
    static void InitState(std::uint32_t seed);
    static void Reset();  // back to RandomGenerator::DefaultSeed
    static RandomGenerator::State state();
    static void SetState(const RandomGenerator::State& s);

    static float value();
    static float Range(float min, float max);
    static int Range(int min, int max);
    static Vector3 insideUnitSphere();
    static Vector2 insideUnitCircle();
    static Vector3 onUnitSphere();
    static Quaternion rotation();
    static Quaternion rotationUniform();
    static Color ColorHSV(float hueMin = 0.0f, float hueMax = 1.0f, float saturationMin = 0.0f,
                          float saturationMax = 1.0f, float valueMin = 0.0f, float valueMax = 1.0f,
                          float alphaMin = 1.0f, float alphaMax = 1.0f);
};

}  // namespace engine

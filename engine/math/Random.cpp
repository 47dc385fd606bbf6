#include "engine/math/Random.h"

#include "engine/math/Mathf.h"

namespace engine {

namespace {

// splitmix32 step: spreads a 32-bit seed over the generator state.
std::uint32_t SplitMix32(std::uint32_t& x) {
    std::uint32_t z = (x += 0x9E3779B9u);
    z = (z ^ (z >> 16)) * 0x85EBCA6Bu;
    z = (z ^ (z >> 13)) * 0xC2B2AE35u;
    return z ^ (z >> 16);
}

}  // namespace

RandomGenerator::RandomGenerator(std::uint32_t seed) {
    InitState(seed);
}

void RandomGenerator::InitState(std::uint32_t seed) {
    std::uint32_t x = seed;
    state_.s0 = SplitMix32(x);
    state_.s1 = SplitMix32(x);
    state_.s2 = SplitMix32(x);
    state_.s3 = SplitMix32(x);
    // xorshift128 never leaves the all-zero state.
    if ((state_.s0 | state_.s1 | state_.s2 | state_.s3) == 0) state_.s0 = 1;
}

void RandomGenerator::SetState(const State& s) {
    if ((s.s0 | s.s1 | s.s2 | s.s3) == 0) {
        InitState(DefaultSeed);
    } else {
        state_ = s;
    }
}

std::uint32_t RandomGenerator::Next() {
    // Marsaglia's xorshift128.
    std::uint32_t t = state_.s0 ^ (state_.s0 << 11);
    state_.s0 = state_.s1;
    state_.s1 = state_.s2;
    state_.s2 = state_.s3;
    state_.s3 = state_.s3 ^ (state_.s3 >> 19) ^ (t ^ (t >> 8));
    return state_.s3;
}

float RandomGenerator::value() {
    // 24 bits fit a float exactly; dividing by 2^24 - 1 reaches both 0 and 1.
    return static_cast<float>(Next() >> 8) * (1.0f / 16777215.0f);
}

float RandomGenerator::Range(float min, float max) {
    const float t = value();
    // This form hits min at t = 0 and max at t = 1 exactly and cannot overflow.
    const float result = min * (1.0f - t) + max * t;
    return Mathf::Clamp(result, Mathf::Min(min, max), Mathf::Max(min, max));
}

int RandomGenerator::Range(int min, int max) {
    if (max <= min) return min;
    const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(max) - min);
    return static_cast<int>(static_cast<std::int64_t>(min) + Below(span));
}

std::uint32_t RandomGenerator::Below(std::uint32_t bound) {
    // Rejection keeps every residue equally likely: 2^32 mod bound low values are skipped.
    const std::uint32_t threshold = (0u - bound) % bound;
    for (;;) {
        const std::uint32_t r = Next();
        if (r >= threshold) return r % bound;
    }
}

Vector3 RandomGenerator::insideUnitSphere() {
    for (;;) {
        const Vector3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (p.sqrMagnitude() <= 1.0f) return p;
    }
}

Vector2 RandomGenerator::insideUnitCircle() {
    for (;;) {
        const Vector2 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (p.sqrMagnitude() <= 1.0f) return p;
    }
}

Vector3 RandomGenerator::onUnitSphere() {
    // A uniform point in the ball, pushed out to the surface; tiny ones are redrawn so the
    // direction stays well defined. Only IEEE-exact operations are used, so it is portable.
    for (;;) {
        const Vector3 p = insideUnitSphere();
        const float sqrMag = p.sqrMagnitude();
        if (sqrMag > 1e-4f) return p / Mathf::Sqrt(sqrMag);
    }
}

Quaternion RandomGenerator::rotation() {
    // Uniform on the 3-sphere by the same rejection idea in four dimensions.
    for (;;) {
        const float x = Range(-1.0f, 1.0f);
        const float y = Range(-1.0f, 1.0f);
        const float z = Range(-1.0f, 1.0f);
        const float w = Range(-1.0f, 1.0f);
        const float sqrMag = x * x + y * y + z * z + w * w;
        if (sqrMag > 1e-4f && sqrMag <= 1.0f) {
            const float inv = 1.0f / Mathf::Sqrt(sqrMag);
            return {x * inv, y * inv, z * inv, w * inv};
        }
    }
}

Quaternion RandomGenerator::rotationUniform() {
    return rotation();
}

Color RandomGenerator::ColorHSV(float hueMin, float hueMax, float saturationMin, float saturationMax, float valueMin,
                                float valueMax, float alphaMin, float alphaMax) {
    const float h = Mathf::Lerp(hueMin, hueMax, value());
    const float s = Mathf::Lerp(saturationMin, saturationMax, value());
    const float v = Mathf::Lerp(valueMin, valueMax, value());
    Color result = Color::HSVToRGB(h, s, v, true);
    result.a = Mathf::Lerp(alphaMin, alphaMax, value());
    return result;
}

RandomGenerator& Random::Global() {
    static RandomGenerator generator;
    return generator;
}

void Random::InitState(std::uint32_t seed) {
    Global().InitState(seed);
}
void Random::Reset() {
    Global().InitState(RandomGenerator::DefaultSeed);
}
RandomGenerator::State Random::state() {
    return Global().state();
}
void Random::SetState(const RandomGenerator::State& s) {
    Global().SetState(s);
}
float Random::value() {
    return Global().value();
}
float Random::Range(float min, float max) {
    return Global().Range(min, max);
}
int Random::Range(int min, int max) {
    return Global().Range(min, max);
}
Vector3 Random::insideUnitSphere() {
    return Global().insideUnitSphere();
}
Vector2 Random::insideUnitCircle() {
    return Global().insideUnitCircle();
}
Vector3 Random::onUnitSphere() {
    return Global().onUnitSphere();
}
Quaternion Random::rotation() {
    return Global().rotation();
}
Quaternion Random::rotationUniform() {
    return Global().rotationUniform();
}

Color Random::ColorHSV(float hueMin, float hueMax, float saturationMin, float saturationMax, float valueMin,
                       float valueMax, float alphaMin, float alphaMax) {
    return Global().ColorHSV(hueMin, hueMax, saturationMin, saturationMax, valueMin, valueMax, alphaMin, alphaMax);
}

}  // namespace engine

/*
 * Scalar math for engine code, as stateless static functions that keep no data between calls. The
 * wrapping helpers stack on each other: Repeat folds a value into one period, DeltaAngle turns
 * that into a signed shortest turn, and LerpAngle, MoveTowardsAngle and SmoothDampAngle work from
 * that turn. SmoothDamp hands its velocity back through a reference, so a caller keeps one
 * velocity variable per smoothed value. The ToInt functions round first and then share one
 * saturating conversion.
 */
#include "engine/math/Mathf.h"

#include <cmath>
#include <stdexcept>

namespace engine {

namespace {

// Float to int without undefined behaviour: saturates at the int range, NaN gives 0.
int SaturatingToInt(float f) {
    // NaN has to go first: it fails both comparisons below and would reach the cast, which is
    // undefined for it.
    if (std::isnan(f)) return 0;
    // The literal rounds to 2^31 as a float; the next float below it, 2147483520, still fits an
    // int.
    if (f >= 2147483647.0f) return 2147483647;
    if (f <= -2147483648.0f) return -2147483647 - 1;
    return static_cast<int>(f);
}

}  // namespace

bool Mathf::Approximately(float a, float b) {
    // The relative term rules for ordinary sizes: near 1000 the tolerance is 0.001. The tiny
    // absolute floor is what lets 0 match 0, since the test is strict.
    return std::fabs(b - a) < std::fmax(1e-6f * std::fmax(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
}

float Mathf::Clamp(float value, float min, float max) {
    // The lower bound is tested first, so with min above max a value below min gives min. NaN
    // fails both tests and comes back unchanged.
    if (value < min) return min;
    if (value > max) return max;
    return value;
}

int Mathf::Clamp(int value, int min, int max) {
    if (value < min) return min;
    if (value > max) return max;
    return value;
}

float Mathf::Clamp01(float value) {
    return Clamp(value, 0.0f, 1.0f);
}

float Mathf::Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}

float Mathf::LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}

float Mathf::InverseLerp(float a, float b, float value) {
    // Equal ends would divide by zero. Reversed ends work: 10, 0 and 2.5 give -7.5 / -10 = 0.75.
    if (a == b) return 0.0f;
    return Clamp01((value - a) / (b - a));
}

float Mathf::MoveTowards(float current, float target, float maxDelta) {
    // Snapping to the target prevents overshoot and oscillation: from 8 towards 10 by 3 gives 10.
    // A negative maxDelta skips this and moves away from the target.
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

float Mathf::MoveTowardsAngle(float current, float target, float maxDelta) {
    const float delta = DeltaAngle(current, target);
    if (-maxDelta < delta && delta < maxDelta) return target;
    // The goal is unwrapped, so the result may leave 0..360: 350 towards 20 by 10 has delta 30 and
    // gives 360.
    return MoveTowards(current, current + delta, maxDelta);
}

float Mathf::DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    // From 10 to 350 Repeat gives 340, which becomes -20. Exactly 180 stays positive.
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

float Mathf::LerpAngle(float a, float b, float t) {
    return a + DeltaAngle(a, b) * Clamp01(t);
}

float Mathf::Sign(float f) {
    return f >= 0.0f ? 1.0f : -1.0f;
}

float Mathf::Repeat(float t, float length) {
    // Floor, unlike truncation, wraps negatives upwards: -1 with length 3 gives -1 + 3 = 2. The
    // clamp absorbs rounding, so the result can equal length itself.
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float Mathf::PingPong(float t, float length) {
    // One period is there and back: t = 4 with length 3 gives 3 - |4 - 3| = 2.
    t = Repeat(t, length * 2.0f);
    return length - std::fabs(t - length);
}

float Mathf::SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}

float Mathf::SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                        float deltaTime) {
    // No time passed: nothing moves (and no division by zero below).
    if (!(deltaTime > 0.0f)) return current;
    // The floor keeps omega finite when smoothTime is zero or negative.
    smoothTime = Max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // Padé approximation of exp(-x), stable for any step.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float originalTo = target;
    const float maxChange = maxSpeed * smoothTime;
    // Limiting the distance limits the speed: going from 0 to 10 with smoothTime 1 and maxSpeed 4,
    // change is -4 and the spring aims at 4 for this step.
    const float change = Clamp(current - target, -maxChange, maxChange);
    target = current - change;
    const float temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // Never overshoot the original target.
    if ((originalTo - current > 0.0f) == (output > originalTo)) {
        output = originalTo;
        // Clearing the velocity keeps the next call from carrying the value past the target.
        currentVelocity = 0.0f;
    }
    return output;
}

float Mathf::SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                             float deltaTime) {
    // Moves the target to within half a turn of current, so 350 to 10 is damped as 350 to 370; the
    // result is not wrapped back.
    target = current + DeltaAngle(current, target);
    return SmoothDamp(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
}

float Mathf::Abs(float f) {
    return std::fabs(f);
}
int Mathf::Abs(int v) {
    return v < 0 ? -v : v;
}
float Mathf::Min(float a, float b) {
    return a < b ? a : b;
}
int Mathf::Min(int a, int b) {
    return a < b ? a : b;
}
float Mathf::Max(float a, float b) {
    return a > b ? a : b;
}
int Mathf::Max(int a, int b) {
    return a > b ? a : b;
}
float Mathf::Sqrt(float f) {
    return std::sqrt(f);
}
float Mathf::Sin(float radians) {
    return std::sin(radians);
}
float Mathf::Cos(float radians) {
    return std::cos(radians);
}
float Mathf::Tan(float radians) {
    return std::tan(radians);
}
float Mathf::Asin(float f) {
    return std::asin(f);
}
float Mathf::Acos(float f) {
    return std::acos(f);
}
float Mathf::Atan(float f) {
    return std::atan(f);
}
float Mathf::Atan2(float y, float x) {
    return std::atan2(y, x);
}
float Mathf::Pow(float f, float p) {
    return std::pow(f, p);
}
float Mathf::Exp(float power) {
    return std::exp(power);
}
float Mathf::Log(float f) {
    return std::log(f);
}
float Mathf::Log(float f, float base) {
    return std::log(f) / std::log(base);
}
float Mathf::Log10(float f) {
    return std::log10(f);
}
float Mathf::Floor(float f) {
    return std::floor(f);
}
float Mathf::Ceil(float f) {
    return std::ceil(f);
}

float Mathf::Round(float f) {
    const float lower = std::floor(f);
    const float diff = f - lower;  // exact for floats
    if (diff < 0.5f) return lower;
    if (diff > 0.5f) return lower + 1.0f;
    // Exactly halfway: the even neighbour wins. For -2.5, lower is -3, which is odd, so the result
    // is -2.
    return std::fmod(lower, 2.0f) == 0.0f ? lower : lower + 1.0f;
}

int Mathf::FloorToInt(float f) {
    return SaturatingToInt(std::floor(f));
}
int Mathf::CeilToInt(float f) {
    return SaturatingToInt(std::ceil(f));
}
int Mathf::RoundToInt(float f) {
    return SaturatingToInt(Round(f));
}

bool Mathf::IsPowerOfTwo(int value) {
    // Subtracting 1 and masking clears the lowest set bit: 8 & 7 is 0, but 12 & 11 is 8. The sign
    // test rejects zero and negatives.
    return value > 0 && (value & (value - 1)) == 0;
}

int Mathf::NextPowerOfTwo(int value) {
    if (value <= 0) return 0;
    // Beyond this limit the doubling below would overflow int before reaching value.
    if (value > (1 << 30)) throw std::out_of_range("Mathf::NextPowerOfTwo: no int power of two that large");
    int power = 1;
    while (power < value) power <<= 1;
    return power;
}

int Mathf::ClosestPowerOfTwo(int value) {
    if (value <= 1) return 1;
    // Answers large values here, before NextPowerOfTwo could throw for them.
    if (value >= (1 << 30)) return 1 << 30;
    const int next = NextPowerOfTwo(value);
    const int prev = next >> 1;
    // A tie goes up: 6 lies 2 from both 8 and 4 and gives 8, while 5 gives 4.
    return (next - value) <= (value - prev) ? next : prev;
}

}  // namespace engine

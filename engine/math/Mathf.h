#pragma once

#include <limits>

namespace engine {

// Scalar helpers with the usual engine semantics. Trigonometry takes radians; the angle helpers
// (DeltaAngle, LerpAngle, MoveTowardsAngle) take degrees.
struct Mathf {
    static constexpr float PI = 3.14159265358979323846f;
    static constexpr float Deg2Rad = PI / 180.0f;
    static constexpr float Rad2Deg = 180.0f / PI;
    // Smallest positive (denormal) float, the usual engine Epsilon.
    static constexpr float Epsilon = std::numeric_limits<float>::denorm_min();
    static constexpr float Infinity = std::numeric_limits<float>::infinity();
    static constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();

    // |b - a| < max(1e-6 * max(|a|, |b|), Epsilon * 8).
    static bool Approximately(float a, float b);

    static float Clamp(float value, float min, float max);
    static int Clamp(int value, int min, int max);
    static float Clamp01(float value);
    static float Lerp(float a, float b, float t);  // t clamped to [0, 1]
    static float LerpUnclamped(float a, float b, float t);
    static float InverseLerp(float a, float b, float value);  // clamped; 0 when a == b
    static float MoveTowards(float current, float target, float maxDelta);
    static float MoveTowardsAngle(float current, float target, float maxDelta);
    static float DeltaAngle(float current, float target);  // shortest difference in (-180, 180]
    static float LerpAngle(float a, float b, float t);
    static float Sign(float f);  // 1 for f >= 0, else -1
    static float Repeat(float t, float length);
    static float PingPong(float t, float length);
    static float SmoothStep(float from, float to, float t);
    // Critically damped spring towards target; velocity is carried between calls.
    static float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                            float deltaTime);
    static float SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                                 float deltaTime);

    static float Abs(float f);
    static int Abs(int v);
    static float Min(float a, float b);
    static int Min(int a, int b);
    static float Max(float a, float b);
    static int Max(int a, int b);
    static float Sqrt(float f);
    static float Sin(float radians);
    static float Cos(float radians);
    static float Tan(float radians);
    static float Asin(float f);
    static float Acos(float f);
    static float Atan(float f);
    static float Atan2(float y, float x);
    static float Pow(float f, float p);
    static float Exp(float power);
    static float Log(float f);
    static float Log(float f, float base);
    static float Log10(float f);
    static float Floor(float f);
    static float Ceil(float f);
    static float Round(float f);  // halves go to the even neighbour
    static int FloorToInt(float f);
    static int CeilToInt(float f);
    static int RoundToInt(float f);  // halves go to the even neighbour: 2.5 -> 2, 3.5 -> 4
    static bool IsPowerOfTwo(int value);
    // Smallest power of two >= value; 0 for value <= 0; throws std::out_of_range above 2^30.
    static int NextPowerOfTwo(int value);
    static int ClosestPowerOfTwo(int value);
};

}  // namespace engine

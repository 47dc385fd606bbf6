#pragma once

#include "engine/math/Vector3.h"

namespace engine {

// Unit quaternion rotation. Angles in degrees. Euler angles apply Z, then X, then Y
// (q = qy * qx * qz), as engines usually do.
struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;  // default is the identity, never the degenerate zero quaternion

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quaternion identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }

    static Quaternion Euler(float xDeg, float yDeg, float zDeg);
    static Quaternion Euler(const Vector3& eulerDeg);
    static Quaternion AngleAxis(float angleDeg, const Vector3& axis);
    // Rotation whose +Z looks along forward and whose +Y is as close to up as possible.
    // Zero forward gives the identity.
    static Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3::up());
    static Quaternion FromToRotation(const Vector3& fromDirection, const Vector3& toDirection);
    static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta);
    static Quaternion Inverse(const Quaternion& q);
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);  // t clamped
    static Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);  // t clamped, normalized
    static Quaternion LerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    static float Angle(const Quaternion& a, const Quaternion& b);  // degrees, 0..180
    static float Dot(const Quaternion& a, const Quaternion& b);
    static Quaternion Normalize(const Quaternion& q);  // identity when degenerate

    Vector3 eulerAngles() const;  // each component in [0, 360)
    void SetEulerAngles(const Vector3& eulerDeg);
    void ToAngleAxis(float& angleDeg, Vector3& axis) const;
    void SetLookRotation(const Vector3& view, const Vector3& up = Vector3::up());
    void SetFromToRotation(const Vector3& fromDirection, const Vector3& toDirection);
    void Set(float newX, float newY, float newZ, float newW);
    Quaternion normalized() const;
    void Normalize();

    float& operator[](int index);  // throws std::out_of_range outside 0..3
    float operator[](int index) const;
};

// a * b rotates by b first, then by a.
Quaternion operator*(const Quaternion& a, const Quaternion& b);
Vector3 operator*(const Quaternion& q, const Vector3& v);
// Same rotation up to float error, as engines usually do: dot > 1 - 1e-6 (q and -q compare unequal).
bool operator==(const Quaternion& a, const Quaternion& b);
bool operator!=(const Quaternion& a, const Quaternion& b);

}  // namespace engine

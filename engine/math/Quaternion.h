#pragma once

#include <cmath>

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

// Small and hot: defined here so that callers in every file inline them.
inline Quaternion Quaternion::Inverse(const Quaternion& q) {
    const float sqrNorm = Dot(q, q);
    if (sqrNorm < 1e-30f) return identity();
    return {-q.x / sqrNorm, -q.y / sqrNorm, -q.z / sqrNorm, q.w / sqrNorm};
}

inline float Quaternion::Dot(const Quaternion& a, const Quaternion& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}

inline Quaternion Quaternion::Normalize(const Quaternion& q) {
    const float mag = std::sqrt(Dot(q, q));
    if (mag < 1e-30f || !std::isfinite(mag)) return identity();
    return {q.x / mag, q.y / mag, q.z / mag, q.w / mag};
}

inline Quaternion Quaternion::normalized() const {
    return Normalize(*this);
}

inline void Quaternion::Normalize() {
    *this = Normalize(*this);
}

inline Quaternion operator*(const Quaternion& a, const Quaternion& b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

inline Vector3 operator*(const Quaternion& q, const Vector3& v) {
    // v' = v + w t + u x t with u = (x, y, z) and t = 2 u x v.
    const Vector3 u(q.x, q.y, q.z);
    const Vector3 t = 2.0f * Vector3::Cross(u, v);
    return v + q.w * t + Vector3::Cross(u, t);
}

}  // namespace engine

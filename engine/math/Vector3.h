/*
 * Provides a three-float value type for positions, directions and scales, together with its
 * operators and vector arithmetic. The short operations are inline below the struct; the others
 * are declared here and defined out of line. Both normalized() and the member Normalize() end in
 * the static Normalize, so the shortest usable length is decided in one place. Distance and
 * operator== both start from a subtraction, which makes equality a distance test and not a
 * component match. The static Normalize and Scale return a new vector, while their non-static
 * namesakes change the object they are called on.
 */
#pragma once

#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {

// Naming the types is enough here because they appear as reference parameters; code that calls the
// two converting constructors needs the full types.
struct Vector2;
struct Vector4;

// Left-handed: +X right, +Y up, +Z forward.
struct Vector3 {
    // Zero by default, which CapsuleCollider relies on when it creates a vector and then fills in
    // a single axis.
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    constexpr Vector3(float x_, float y_) : x(x_), y(y_), z(0.0f) {}
    // Explicit, so a change in the number of components has to be spelled out at the call.
    explicit Vector3(const Vector2& v);  // z = 0
    explicit Vector3(const Vector4& v);  // drops w

    // These are functions because a constexpr static data member cannot have the type of the class
    // that is still being defined.
    static constexpr Vector3 zero() { return {0.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 one() { return {1.0f, 1.0f, 1.0f}; }
    static constexpr Vector3 up() { return {0.0f, 1.0f, 0.0f}; }
    static constexpr Vector3 down() { return {0.0f, -1.0f, 0.0f}; }
    static constexpr Vector3 left() { return {-1.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 right() { return {1.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 forward() { return {0.0f, 0.0f, 1.0f}; }
    static constexpr Vector3 back() { return {0.0f, 0.0f, -1.0f}; }
    static constexpr Vector3 positiveInfinity() { return {Mathf::Infinity, Mathf::Infinity, Mathf::Infinity}; }
    static constexpr Vector3 negativeInfinity() {
        return {Mathf::NegativeInfinity, Mathf::NegativeInfinity, Mathf::NegativeInfinity};
    }

    // Returns a reference, so an axis chosen at run time can be written as well as read.
    float& operator[](int index);  // throws std::out_of_range outside 0..2
    float operator[](int index) const;

    float magnitude() const;
    float sqrMagnitude() const;
    Vector3 normalized() const;  // zero when magnitude <= 1e-5
    void Normalize();
    void Set(float newX, float newY, float newZ);
    void Scale(const Vector3& s);

    static Vector3 Normalize(const Vector3& v);
    static Vector3 Scale(const Vector3& a, const Vector3& b);
    static float Dot(const Vector3& a, const Vector3& b);
    static Vector3 Cross(const Vector3& a, const Vector3& b);
    static float Magnitude(const Vector3& v);
    static float SqrMagnitude(const Vector3& v);
    static float Distance(const Vector3& a, const Vector3& b);
    static Vector3 Lerp(const Vector3& a, const Vector3& b, float t);
    static Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t);
    static Vector3 Slerp(const Vector3& a, const Vector3& b, float t);
    static Vector3 SlerpUnclamped(const Vector3& a, const Vector3& b, float t);
    static Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta);
    static Vector3 ClampMagnitude(const Vector3& v, float maxLength);
    static Vector3 Min(const Vector3& a, const Vector3& b);
    static Vector3 Max(const Vector3& a, const Vector3& b);
    static Vector3 Project(const Vector3& v, const Vector3& onNormal);
    static Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal);
    static Vector3 Reflect(const Vector3& direction, const Vector3& normal);
    static float Angle(const Vector3& from, const Vector3& to);  // degrees, 0..180
    // Angle from `from` to `to` in degrees, positive when the turn is clockwise looking along
    // `axis` (left-handed): SignedAngle(forward, right, up) == +90.
    static float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis);
    // Rotates the direction of `current` towards `target` by at most maxRadiansDelta (in radians,
    // as its name says) and its magnitude by at most maxMagnitudeDelta.
    static Vector3 RotateTowards(const Vector3& current, const Vector3& target, float maxRadiansDelta,
                                 float maxMagnitudeDelta);
    static Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& currentVelocity, float smoothTime,
                              float maxSpeed, float deltaTime);
    static void OrthoNormalize(Vector3& normal, Vector3& tangent);

    Vector3 operator-() const { return {-x, -y, -z}; }
    Vector3& operator+=(const Vector3& o);
    Vector3& operator-=(const Vector3& o);
    Vector3& operator*=(float s);
    Vector3& operator/=(float s);
};

// Declared ahead of the inline bodies because Normalize uses / and Distance uses - before those
// operators are defined.
Vector3 operator+(const Vector3& a, const Vector3& b);
Vector3 operator-(const Vector3& a, const Vector3& b);
Vector3 operator*(const Vector3& v, float s);
Vector3 operator*(float s, const Vector3& v);
Vector3 operator/(const Vector3& v, float s);
// Approximate, as engines usually do: squared distance below 1e-10.
bool operator==(const Vector3& a, const Vector3& b);
bool operator!=(const Vector3& a, const Vector3& b);

// Small and hot: defined here so that callers in every file inline them.
inline float Vector3::magnitude() const {
    // The squares are summed in float, so a component beyond about 1.8e19 overflows and the length
    // comes out infinite. (2, 3, 6) gives sqrt(49) = 7.
    return std::sqrt(x * x + y * y + z * z);
}

inline float Vector3::sqrMagnitude() const {
    // Saves the square root when lengths are merely compared, provided the limit is squared too:
    // shorter than 5 means a result below 25.
    return x * x + y * y + z * z;
}

inline Vector3 Vector3::normalized() const {
    return Normalize(*this);
}

// Passing the object itself works because the static overload finishes its result before the
// assignment writes x, y and z.
inline void Vector3::Normalize() {
    *this = Normalize(*this);
}

inline void Vector3::Set(float newX, float newY, float newZ) {
    x = newX;
    y = newY;
    z = newZ;
}

// Each component reads just its own counterpart, so v.Scale(v) is well defined and squares the
// components.
inline void Vector3::Scale(const Vector3& s) {
    x *= s.x;
    y *= s.y;
    z *= s.z;
}

// Divides by the length, so (0, 3, 4) becomes (0, 0.6, 0.8). The test also keeps a zero vector
// from dividing by zero, and a NaN length fails it and yields zero as well. Callers therefore
// cannot assume a unit-length result.
inline Vector3 Vector3::Normalize(const Vector3& v) {
    const float mag = v.magnitude();
    return mag > 1e-5f ? v / mag : zero();
}

inline Vector3 Vector3::Scale(const Vector3& a, const Vector3& b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z};
}

inline float Vector3::Dot(const Vector3& a, const Vector3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// The order of the arguments matters: Cross(right, up) is (0, 0, 1), which is forward, and
// swapping them gives back. Parallel inputs or a zero vector give zero.
inline Vector3 Vector3::Cross(const Vector3& a, const Vector3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

inline float Vector3::Magnitude(const Vector3& v) {
    return v.magnitude();
}

inline float Vector3::SqrMagnitude(const Vector3& v) {
    return v.sqrMagnitude();
}

inline float Vector3::Distance(const Vector3& a, const Vector3& b) {
    return (a - b).magnitude();
}

// A t outside 0..1 extrapolates: from 2 to 6 with t = 1.5 gives 8. At t = 1 rounding can miss b
// when the magnitudes differ greatly, so code that must land on b exactly should assign it.
inline Vector3 Vector3::LerpUnclamped(const Vector3& a, const Vector3& b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

// Works per component, so the result can differ from both inputs: (1, 5, 0) and (3, 2, 0) give (1,
// 2, 0).
inline Vector3 Vector3::Min(const Vector3& a, const Vector3& b) {
    return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z)};
}

inline Vector3 Vector3::Max(const Vector3& a, const Vector3& b) {
    return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z)};
}

inline Vector3& Vector3::operator+=(const Vector3& o) {
    x += o.x;
    y += o.y;
    z += o.z;
    return *this;
}

inline Vector3& Vector3::operator-=(const Vector3& o) {
    x -= o.x;
    y -= o.y;
    z -= o.z;
    return *this;
}

// The factor is taken by value, so v *= v.x uses the original x for y and z too.
inline Vector3& Vector3::operator*=(float s) {
    x *= s;
    y *= s;
    z *= s;
    return *this;
}

inline Vector3& Vector3::operator/=(float s) {
    x /= s;
    y /= s;
    z /= s;
    return *this;
}

inline Vector3 operator+(const Vector3& a, const Vector3& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}

inline Vector3 operator-(const Vector3& a, const Vector3& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

inline Vector3 operator*(const Vector3& v, float s) {
    return {v.x * s, v.y * s, v.z * s};
}

inline Vector3 operator*(float s, const Vector3& v) {
    return {v.x * s, v.y * s, v.z * s};
}

// A zero divisor is not caught here and gives infinities or NaN, which is why Normalize tests the
// length before it divides.
inline Vector3 operator/(const Vector3& v, float s) {
    return {v.x / s, v.y / s, v.z / s};
}

// Not transitive: x values of 0, 0.8e-5 and 1.6e-5 match their neighbours, yet the first and last
// differ. That rules it out as the equality of a hash key. A NaN component makes the comparison
// false, even for a vector against itself.
inline bool operator==(const Vector3& a, const Vector3& b) {
    return (a - b).sqrMagnitude() < 1e-5f * 1e-5f;
}

inline bool operator!=(const Vector3& a, const Vector3& b) {
    return !(a == b);
}

}  // namespace engine

/*
 * Implements the four-component vector, treating w as a full component in lengths, products and
 * comparisons. The arithmetic lives in the static functions and the free binary operators; the
 * in-place members and compound operators compute a new value through those and assign it. Lerp
 * clamps its factor and hands over to LerpUnclamped, and the const index operator reuses the range
 * check of the mutable one.
 */
#include "engine/math/Vector4.h"

#include <cmath>
#include <stdexcept>

#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

Vector4::Vector4(const Vector2& v) : x(v.x), y(v.y), z(0.0f), w(0.0f) {}
// Leaves w at 0; use the overload below when w must hold another value.
Vector4::Vector4(const Vector3& v) : x(v.x), y(v.y), z(v.z), w(0.0f) {}
Vector4::Vector4(const Vector3& v, float w_) : x(v.x), y(v.y), z(v.z), w(w_) {}

float& Vector4::operator[](int index) {
    switch (index) {
        case 0:
            return x;
        case 1:
            return y;
        case 2:
            return z;
        case 3:
            return w;
        default:
            throw std::out_of_range("Vector4 index out of range");
    }
}

float Vector4::operator[](int index) const {
    // Casting away const is harmless here because the reference is read at once and returned as a
    // copy, so a const object is not written to.
    return const_cast<Vector4&>(*this)[index];
}

float Vector4::magnitude() const {
    return std::sqrt(sqrMagnitude());
}
float Vector4::sqrMagnitude() const {
    return x * x + y * y + z * z + w * w;
}
Vector4 Vector4::normalized() const {
    return Normalize(*this);
}
void Vector4::Normalize() {
    *this = Normalize(*this);
}
void Vector4::Set(float newX, float newY, float newZ, float newW) {
    *this = {newX, newY, newZ, newW};
}
void Vector4::Scale(const Vector4& s) {
    *this = Scale(*this, s);
}

// The length includes w: (0, 0, 3, 4) becomes (0, 0, 0.6, 0.8), not a vector with a unit xyz part.
Vector4 Vector4::Normalize(const Vector4& v) {
    const float mag = v.magnitude();
    return mag > 1e-5f ? v / mag : zero();
}

Vector4 Vector4::Scale(const Vector4& a, const Vector4& b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w};
}

float Vector4::Dot(const Vector4& a, const Vector4& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}

float Vector4::Distance(const Vector4& a, const Vector4& b) {
    return (a - b).magnitude();
}

Vector4 Vector4::Lerp(const Vector4& a, const Vector4& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Vector4 Vector4::LerpUnclamped(const Vector4& a, const Vector4& b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
}

Vector4 Vector4::MoveTowards(const Vector4& current, const Vector4& target, float maxDistanceDelta) {
    const Vector4 delta = target - current;
    const float sqrDist = delta.sqrMagnitude();
    // Comparing squares avoids the root when the target is within reach. The zero test stands
    // apart so that a negative step from the target itself does not divide by zero, and the sign
    // test is needed because squaring would hide a negative step.
    if (sqrDist == 0.0f || (maxDistanceDelta >= 0.0f && sqrDist <= maxDistanceDelta * maxDistanceDelta)) {
        return target;
    }
    // From the origin towards (10, 0, 0, 0), a step of 3 gives (3, 0, 0, 0), and a step of -3
    // moves away to (-3, 0, 0, 0).
    return current + delta / std::sqrt(sqrDist) * maxDistanceDelta;
}

Vector4 Vector4::Min(const Vector4& a, const Vector4& b) {
    return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z), Mathf::Min(a.w, b.w)};
}

Vector4 Vector4::Max(const Vector4& a, const Vector4& b) {
    return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z), Mathf::Max(a.w, b.w)};
}

Vector4 Vector4::Project(const Vector4& a, const Vector4& b) {
    // Dividing by the squared length means b need not be normalised: (3, 4, 0, 0) onto (2, 0, 0,
    // 0) has factor 6 / 4 = 1.5 and gives (3, 0, 0, 0). A nearly zero b has no usable direction
    // and gives zero.
    const float sqrMag = Dot(b, b);
    if (sqrMag < 1e-30f) return zero();
    return b * (Dot(a, b) / sqrMag);
}

Vector4& Vector4::operator+=(const Vector4& o) {
    // The sum is complete before it is assigned, so v += v doubles v correctly.
    return *this = *this + o;
}
Vector4& Vector4::operator-=(const Vector4& o) {
    return *this = *this - o;
}
Vector4& Vector4::operator*=(float s) {
    return *this = *this * s;
}
Vector4& Vector4::operator/=(float s) {
    return *this = *this / s;
}

Vector4 operator+(const Vector4& a, const Vector4& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}
Vector4 operator-(const Vector4& a, const Vector4& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
}
Vector4 operator*(const Vector4& v, float s) {
    return {v.x * s, v.y * s, v.z * s, v.w * s};
}
Vector4 operator*(float s, const Vector4& v) {
    return v * s;
}
Vector4 operator/(const Vector4& v, float s) {
    return {v.x / s, v.y / s, v.z / s, v.w / s};
}

bool operator==(const Vector4& a, const Vector4& b) {
    return (a - b).sqrMagnitude() < 1e-5f * 1e-5f;
}
bool operator!=(const Vector4& a, const Vector4& b) {
    return !(a == b);
}

}  // namespace engine

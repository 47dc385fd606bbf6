/*
 * Implements the 2D vector arithmetic, mostly as pure functions that return new values; only the
 * setters, the in-place members and the compound operators change their object. Length tests
 * compare squares where they can and take a square root only once a direction is needed. Vectors
 * too short to have a usable direction get a fixed result instead of a division by almost zero.
 * Spring smoothing is handed to the Vector3 version, so the two share one set of formulas.
 */
#include "engine/math/Vector2.h"

#include <cmath>
#include <stdexcept>

#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace engine {

Vector2::Vector2(const Vector3& v) : x(v.x), y(v.y) {}
Vector2::Vector2(const Vector4& v) : x(v.x), y(v.y) {}

float& Vector2::operator[](int index) {
    switch (index) {
        case 0:
            return x;
        case 1:
            return y;
        default:
            throw std::out_of_range("Vector2 index out of range");
    }
}

float Vector2::operator[](int index) const {
    // Reuses the switch and its range check. The cast is sound because the other overload only
    // hands back a reference, and the value is copied out without a write.
    return const_cast<Vector2&>(*this)[index];
}

float Vector2::magnitude() const {
    return std::sqrt(x * x + y * y);
}
float Vector2::sqrMagnitude() const {
    return x * x + y * y;
}

Vector2 Vector2::normalized() const {
    return Normalize(*this);
}
void Vector2::Normalize() {
    *this = Normalize(*this);
}
void Vector2::Set(float newX, float newY) {
    x = newX;
    y = newY;
}
void Vector2::Scale(const Vector2& s) {
    x *= s.x;
    y *= s.y;
}

Vector2 Vector2::Normalize(const Vector2& v) {
    const float mag = v.magnitude();
    // A NaN magnitude fails the comparison too, so it also ends in zero.
    return mag > 1e-5f ? v / mag : zero();
}

Vector2 Vector2::Scale(const Vector2& a, const Vector2& b) {
    return {a.x * b.x, a.y * b.y};
}
float Vector2::Dot(const Vector2& a, const Vector2& b) {
    return a.x * b.x + a.y * b.y;
}
float Vector2::Distance(const Vector2& a, const Vector2& b) {
    return (a - b).magnitude();
}

Vector2 Vector2::Lerp(const Vector2& a, const Vector2& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Vector2 Vector2::LerpUnclamped(const Vector2& a, const Vector2& b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

Vector2 Vector2::MoveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta) {
    const Vector2 delta = target - current;
    const float sqrDist = delta.sqrMagnitude();
    // The zero test protects the division below. The sign test must come before the squares are
    // compared, since squaring would make a delta of -5 look like 5 and snap to the target.
    if (sqrDist == 0.0f || (maxDistanceDelta >= 0.0f && sqrDist <= maxDistanceDelta * maxDistanceDelta)) {
        return target;
    }
    // From (0,0) towards (3,4) with delta 2: 25 > 4, so the result is (0.6, 0.8) * 2 = (1.2, 1.6).
    // A negative delta moves away from the target.
    return current + delta / std::sqrt(sqrDist) * maxDistanceDelta;
}

Vector2 Vector2::ClampMagnitude(const Vector2& v, float maxLength) {
    // Comparing squares spares the square root for vectors already within the limit. A negative
    // maxLength is squared here but still flips the direction in the product.
    if (v.sqrMagnitude() > maxLength * maxLength) return v.normalized() * maxLength;
    return v;
}

Vector2 Vector2::Min(const Vector2& a, const Vector2& b) {
    return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)};
}

Vector2 Vector2::Max(const Vector2& a, const Vector2& b) {
    return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)};
}

Vector2 Vector2::Reflect(const Vector2& direction, const Vector2& normal) {
    // Holds only for a unit normal, whose length is not checked. (1,-1) off (0,1): the dot product
    // is -1, so the result is (1,-1) + (0,2) = (1,1).
    return direction - 2.0f * Dot(normal, direction) * normal;
}

Vector2 Vector2::Perpendicular(const Vector2& v) {
    return {-v.y, v.x};
}

float Vector2::Angle(const Vector2& from, const Vector2& to) {
    // One root of the product replaces two separate magnitudes.
    const float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denominator < 1e-15f) return 0.0f;
    // Rounding can push the quotient just past 1, where acos would return NaN.
    const float cosine = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
    return std::acos(cosine) * Mathf::Rad2Deg;
}

float Vector2::SignedAngle(const Vector2& from, const Vector2& to) {
    // The 2D cross product gives the side: from (1,0) to (0,1) it is 1, so +90; swapping the
    // arguments gives -90.
    return Angle(from, to) * Mathf::Sign(from.x * to.y - from.y * to.x);
}

Vector2 Vector2::SmoothDamp(const Vector2& current, const Vector2& target, Vector2& currentVelocity, float smoothTime,
                            float maxSpeed, float deltaTime) {
    // The planar case of the 3D spring (z stays 0 throughout).
    Vector3 velocity(currentVelocity);
    const Vector3 result =
        Vector3::SmoothDamp(Vector3(current), Vector3(target), velocity, smoothTime, maxSpeed, deltaTime);
    // The updated velocity must go back to the caller, because the next step starts from it.
    currentVelocity = Vector2(velocity);
    return Vector2(result);
}

Vector2& Vector2::operator+=(const Vector2& o) {
    x += o.x;
    y += o.y;
    return *this;
}
Vector2& Vector2::operator-=(const Vector2& o) {
    x -= o.x;
    y -= o.y;
    return *this;
}
Vector2& Vector2::operator*=(float s) {
    x *= s;
    y *= s;
    return *this;
}
// The divisor is taken by value, so v /= v.x divides both components by the original x. Zero is
// not checked and yields infinities or NaN.
Vector2& Vector2::operator/=(float s) {
    x /= s;
    y /= s;
    return *this;
}

Vector2 operator+(const Vector2& a, const Vector2& b) {
    return {a.x + b.x, a.y + b.y};
}
Vector2 operator-(const Vector2& a, const Vector2& b) {
    return {a.x - b.x, a.y - b.y};
}
Vector2 operator*(const Vector2& a, const Vector2& b) {
    return {a.x * b.x, a.y * b.y};
}
Vector2 operator/(const Vector2& a, const Vector2& b) {
    return {a.x / b.x, a.y / b.y};
}
Vector2 operator*(const Vector2& v, float s) {
    return {v.x * s, v.y * s};
}
Vector2 operator*(float s, const Vector2& v) {
    return {v.x * s, v.y * s};
}
Vector2 operator/(const Vector2& v, float s) {
    return {v.x / s, v.y / s};
}

bool operator==(const Vector2& a, const Vector2& b) {
    // Closeness does not chain: a == b and b == c can hold while a != c. A vector with a NaN
    // component is unequal even to itself.
    return (a - b).sqrMagnitude() < 1e-5f * 1e-5f;
}
bool operator!=(const Vector2& a, const Vector2& b) {
    return !(a == b);
}

}  // namespace engine

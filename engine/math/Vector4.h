/*
 * Declares a four-float value type whose operations mirror those of Vector3, with w counted like
 * the other components. Construction and the constants are constexpr, while the conversions from
 * shorter vectors and the arithmetic are defined out of line. Operations come as static functions
 * that return a value and, for Normalize and Scale, also as members that change the object.
 */
#pragma once

namespace engine {

struct Vector2;
struct Vector3;

struct Vector4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    constexpr Vector4() = default;
    constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    // Three floats leave w at 0, the same result as converting from a Vector3.
    constexpr Vector4(float x_, float y_, float z_) : x(x_), y(y_), z(z_), w(0.0f) {}
    // Explicit, so a shorter vector does not turn into a four-component one unnoticed. The
    // overload that also takes w needs no such mark, as it has two arguments.
    explicit Vector4(const Vector2& v);  // z = w = 0
    explicit Vector4(const Vector3& v);  // w = 0
    Vector4(const Vector3& v, float w_);

    static constexpr Vector4 zero() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
    static constexpr Vector4 one() { return {1.0f, 1.0f, 1.0f, 1.0f}; }

    float& operator[](int index);  // throws std::out_of_range outside 0..3
    float operator[](int index) const;

    float magnitude() const;
    float sqrMagnitude() const;
    // Callers that need a direction must handle the zero result, since short input is not reported
    // in another way.
    Vector4 normalized() const;  // zero when magnitude <= 1e-5
    void Normalize();
    void Set(float newX, float newY, float newZ, float newW);
    void Scale(const Vector4& s);

    static Vector4 Normalize(const Vector4& v);
    static Vector4 Scale(const Vector4& a, const Vector4& b);
    static float Dot(const Vector4& a, const Vector4& b);
    static float Distance(const Vector4& a, const Vector4& b);
    static Vector4 Lerp(const Vector4& a, const Vector4& b, float t);
    static Vector4 LerpUnclamped(const Vector4& a, const Vector4& b, float t);
    // Stops at the target without overshooting; a negative maxDistanceDelta moves away from it.
    static Vector4 MoveTowards(const Vector4& current, const Vector4& target, float maxDistanceDelta);
    static Vector4 Min(const Vector4& a, const Vector4& b);
    static Vector4 Max(const Vector4& a, const Vector4& b);
    static Vector4 Project(const Vector4& a, const Vector4& b);

    Vector4 operator-() const { return {-x, -y, -z, -w}; }
    Vector4& operator+=(const Vector4& o);
    Vector4& operator-=(const Vector4& o);
    Vector4& operator*=(float s);
    Vector4& operator/=(float s);
};

Vector4 operator+(const Vector4& a, const Vector4& b);
Vector4 operator-(const Vector4& a, const Vector4& b);
Vector4 operator*(const Vector4& v, float s);
Vector4 operator*(float s, const Vector4& v);
Vector4 operator/(const Vector4& v, float s);
// Approximate, as engines usually do: squared distance below 1e-10.
bool operator==(const Vector4& a, const Vector4& b);
// Defined as the negation of ==, so a vector with a NaN component is unequal even to itself.
bool operator!=(const Vector4& a, const Vector4& b);

}  // namespace engine

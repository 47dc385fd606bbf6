/*
 * Declares a plain value type of two floats with its geometry helpers and free operators. Several
 * operations come in pairs: the member form changes the object, while the static form of the same
 * name leaves its arguments alone and returns the result. Angles are in degrees, and the positive
 * direction of turn is counter-clockwise.
 */
#pragma once

namespace engine {

// Forward declarations are enough because the conversions below take references; this keeps the
// larger vector headers out of this one.
struct Vector3;
struct Vector4;

struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    // Explicit, so components are never dropped by a silent conversion.
    explicit Vector2(const Vector3& v);  // drops z
    explicit Vector2(const Vector4& v);  // drops z and w

    static constexpr Vector2 zero() { return {0.0f, 0.0f}; }
    static constexpr Vector2 one() { return {1.0f, 1.0f}; }
    static constexpr Vector2 up() { return {0.0f, 1.0f}; }
    static constexpr Vector2 down() { return {0.0f, -1.0f}; }
    static constexpr Vector2 left() { return {-1.0f, 0.0f}; }
    static constexpr Vector2 right() { return {1.0f, 0.0f}; }

    // Returns a reference into the object, so v[0] = 3 writes x; the const overload returns a
    // copy.
    float& operator[](int index);  // throws std::out_of_range outside 0..1
    float operator[](int index) const;

    float magnitude() const;
    float sqrMagnitude() const;
    Vector2 normalized() const;  // zero when magnitude <= 1e-5
    void Normalize();
    void Set(float newX, float newY);
    void Scale(const Vector2& s);

    static Vector2 Normalize(const Vector2& v);
    static Vector2 Scale(const Vector2& a, const Vector2& b);
    static float Dot(const Vector2& a, const Vector2& b);
    static float Distance(const Vector2& a, const Vector2& b);
    // t is clamped to 0..1 here; the unclamped version extrapolates, so t = 2 between 0 and 4
    // gives 8.
    static Vector2 Lerp(const Vector2& a, const Vector2& b, float t);
    static Vector2 LerpUnclamped(const Vector2& a, const Vector2& b, float t);
    // Returns target itself once it is within reach, so repeated calls with a positive delta
    // settle there instead of oscillating.
    static Vector2 MoveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta);
    static Vector2 ClampMagnitude(const Vector2& v, float maxLength);
    static Vector2 Min(const Vector2& a, const Vector2& b);
    static Vector2 Max(const Vector2& a, const Vector2& b);
    // normal must have unit length.
    static Vector2 Reflect(const Vector2& direction, const Vector2& normal);
    static Vector2 Perpendicular(const Vector2& v);                    // rotated 90 degrees counter-clockwise
    static float Angle(const Vector2& from, const Vector2& to);        // degrees, 0..180
    static float SignedAngle(const Vector2& from, const Vector2& to);  // counter-clockwise positive
    // currentVelocity is both input and output: keep one variable per smoothed value and pass it
    // again at each step. Resetting it between calls loses the spring's momentum.
    static Vector2 SmoothDamp(const Vector2& current, const Vector2& target, Vector2& currentVelocity, float smoothTime,
                              float maxSpeed, float deltaTime);

    Vector2 operator-() const { return {-x, -y}; }
    Vector2& operator+=(const Vector2& o);
    Vector2& operator-=(const Vector2& o);
    Vector2& operator*=(float s);
    Vector2& operator/=(float s);
};

Vector2 operator+(const Vector2& a, const Vector2& b);
Vector2 operator-(const Vector2& a, const Vector2& b);
// Not a dot product: (2,3) * (4,5) is (8,15), while Dot gives 23.
Vector2 operator*(const Vector2& a, const Vector2& b);  // component-wise
Vector2 operator/(const Vector2& a, const Vector2& b);  // component-wise
Vector2 operator*(const Vector2& v, float s);
Vector2 operator*(float s, const Vector2& v);
Vector2 operator/(const Vector2& v, float s);
// Approximate, as engines usually do: squared distance below 1e-10.
bool operator==(const Vector2& a, const Vector2& b);
bool operator!=(const Vector2& a, const Vector2& b);

}  // namespace engine

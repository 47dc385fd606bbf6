/*
 * Builds, blends and measures rotations held as quaternions, and converts them to and from Euler
 * angles, angle and axis, and directions. LookRotation makes an orthonormal basis and reads the
 * quaternion off its matrix, falling back to FromToRotation when the up vector is no help. Slerp,
 * Lerp and RotateTowards end in the unclamped blends, which take the shorter of the two ways
 * round. The formulas assume unit length, so most results are normalized before they are returned.
 * One threshold decides when two rotations count as the same.
 */
#include "engine/math/Quaternion.h"

#include <cmath>
#include <stdexcept>

namespace engine {

namespace {

// Dot above this means the same rotation up to float error.
constexpr float kSameRotationDot = 1.0f - 1e-6f;

// Rotation whose matrix has the given orthonormal columns (a right-handed-basis rotation
// matrix in the numeric sense; determinant +1).
Quaternion FromBasis(const Vector3& right, const Vector3& up, const Vector3& forward) {
    // Matrix element (row r, col c) is column c's component r.
    const float m00 = right.x, m01 = up.x, m02 = forward.x;
    const float m10 = right.y, m11 = up.y, m12 = forward.y;
    const float m20 = right.z, m21 = up.z, m22 = forward.z;
    // For a rotation matrix the trace is 4w^2 - 1. Each branch divides by four times a component
    // that is large enough, because dividing by one near zero would magnify rounding error.
    const float trace = m00 + m11 + m22;
    Quaternion q;
    if (trace > 0.0f) {
        // Here s is 4w. For 90 degrees about y the trace is 1 and s about 2.83, so y = 2 / 2.83
        // and w are both about 0.7071.
        const float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        // Here s is 4 times x. A half turn about x has trace -1 and w = 0, which the first branch
        // could not divide by; s is 4 and x is 1.
        const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    // Removes the length error left by a basis that is orthonormal only up to rounding.
    return q.normalized();
}

float WrapDegrees360(double degrees) {
    double wrapped = std::fmod(degrees, 360.0);
    // fmod keeps the sign of its input, so -90 arrives as -90 and becomes 270.
    if (wrapped < 0.0) wrapped += 360.0;
    const float result = static_cast<float>(wrapped);
    // A tiny negative angle such as -1e-9 becomes just under 360 in double and rounds to 360 as a
    // float; returning 0 keeps the result below 360.
    return result >= 360.0f ? 0.0f : result;
}

// Unit axis perpendicular to unit `from`, preferring a vertical axis (a half turn of a level
// direction then stays level).
Vector3 HalfTurnAxis(const Vector3& from) {
    // Projecting up onto the plane across a nearly vertical direction would leave almost nothing,
    // so right is used there instead.
    const Vector3 candidate = std::fabs(from.y) < 0.9f ? Vector3::up() : Vector3::right();
    return Vector3::ProjectOnPlane(candidate, from).normalized();
}

}  // namespace

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
    // The rightmost factor acts first: z, then x, then y, about fixed axes. eulerAngles() unpicks
    // exactly this order, so the two must change together.
    return AngleAxis(yDeg, Vector3::up()) * AngleAxis(xDeg, Vector3::right()) * AngleAxis(zDeg, Vector3::forward());
}

Quaternion Quaternion::Euler(const Vector3& eulerDeg) {
    return Euler(eulerDeg.x, eulerDeg.y, eulerDeg.z);
}

Quaternion Quaternion::AngleAxis(float angleDeg, const Vector3& axis) {
    const float length = axis.magnitude();
    if (length < 1e-6f) return identity();
    const float half = angleDeg * Mathf::Deg2Rad * 0.5f;
    // Dividing by the length accepts an axis of any size: 90 degrees about (0, 2, 0) gives y = 2 *
    // 0.7071 / 2 = 0.7071 and w = 0.7071.
    const Vector3 v = axis * (std::sin(half) / length);
    return {v.x, v.y, v.z, std::cos(half)};
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& up) {
    const Vector3 f = forward.normalized();
    if (f.sqrMagnitude() == 0.0f) return identity();
    const Vector3 r = Vector3::Cross(up, f);
    // Up parallel to forward (or zero) leaves the roll undefined: take the shortest turn.
    if (r.sqrMagnitude() < 1e-12f) return FromToRotation(Vector3::forward(), f);
    const Vector3 right = r.normalized();
    // Up is recomputed square to forward, so the given up need not be perpendicular; it only
    // settles the roll.
    return FromBasis(right, Vector3::Cross(f, right), f);
}

Quaternion Quaternion::FromToRotation(const Vector3& fromDirection, const Vector3& toDirection) {
    const Vector3 from = fromDirection.normalized();
    const Vector3 to = toDirection.normalized();
    if (from.sqrMagnitude() == 0.0f || to.sqrMagnitude() == 0.0f) return identity();
    const float dot = Vector3::Dot(from, to);
    // (from x to, 1 + dot) is well conditioned except near a half turn.
    if (dot <= -kSameRotationDot) {
        const Vector3 axis = HalfTurnAxis(from);
        // For opposite directions the cross product and 1 + dot both vanish, so an axis is chosen;
        // w = 0 means a half turn about it.
        return {axis.x, axis.y, axis.z, 0.0f};
    }
    const Vector3 axis = Vector3::Cross(from, to);
    // The cross product has length sin(angle), and normalizing it with 1 + cos(angle) yields the
    // half angle without trigonometry. From +X to +Y this is (0, 0, 1, 1), normalized to 90
    // degrees about z.
    return Quaternion(axis.x, axis.y, axis.z, 1.0f + dot).normalized();
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta) {
    const float angle = Angle(from, to);
    // Angle reports 0 for nearly equal rotations, so this both avoids the division and lands
    // exactly on the target.
    if (angle == 0.0f) return to;
    // With 90 degrees to go and a step of 30, t is 1/3. The upper limit stops overshoot; a
    // negative step gives a negative t and turns away.
    return SlerpUnclamped(from, to, Mathf::Min(1.0f, maxDegreesDelta / angle));
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    float cosine = Dot(a, b);
    // q and -q are the same rotation: take the short way round.
    const float sign = cosine < 0.0f ? -1.0f : 1.0f;
    cosine *= sign;
    // Near zero theta the division by sinTheta loses precision, and over such a small arc the
    // straight blend is almost the same.
    if (cosine > 0.9995f) return LerpUnclamped(a, b, t);
    const float theta = std::acos(Mathf::Min(cosine, 1.0f));
    const float sinTheta = std::sin(theta);
    const float wa = std::sin((1.0f - t) * theta) / sinTheta;
    // The sign belongs to b alone, so at t = 1 the result may be -b, which is the same rotation.
    const float wb = std::sin(t * theta) / sinTheta * sign;
    return Quaternion(wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z, wa * a.w + wb * b.w).normalized();
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::LerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    // Uses the same short-way rule as SlerpUnclamped, but the turning speed is not constant over
    // t.
    const float sign = Dot(a, b) < 0.0f ? -1.0f : 1.0f;
    const float wa = 1.0f - t;
    const float wb = t * sign;
    return Quaternion(wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z, wa * a.w + wb * b.w).normalized();
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
    const float dot = Mathf::Min(std::fabs(Dot(a, b)), 1.0f);
    // Taking the absolute dot treats q and -q as equal, and the cap keeps acos in its domain.
    // Angles under about 0.16 degrees read as 0.
    return dot > kSameRotationDot ? 0.0f : std::acos(dot) * 2.0f * Mathf::Rad2Deg;
}

Vector3 Quaternion::eulerAngles() const {
    // Rotation matrix R = Ry * Rx * Rz; in double so that round trips stay tight.
    const Quaternion q = normalized();
    const double qx = q.x, qy = q.y, qz = q.z, qw = q.w;
    const double r02 = 2.0 * (qx * qz + qw * qy);
    const double r22 = 1.0 - 2.0 * (qx * qx + qy * qy);
    const double r12 = 2.0 * (qy * qz - qw * qx);
    const double r10 = 2.0 * (qx * qy + qw * qz);
    const double r11 = 1.0 - 2.0 * (qx * qx + qz * qz);
    const double r00 = 1.0 - 2.0 * (qy * qy + qz * qz);
    const double r01 = 2.0 * (qx * qy - qw * qz);
    // The length of (r10, r11) is |cos x|, because those elements are cos x times the sine and
    // cosine of z.
    const double cosX = std::sqrt(r10 * r10 + r11 * r11);
    const double rad2deg = 180.0 / 3.14159265358979323846;
    // atan2 stays accurate near 90 degrees, where asin would not. As cosX is not negative, x lies
    // in -90..90 before wrapping.
    const double ex = std::atan2(-r12, cosX);
    double ey = 0.0;
    double ez = 0.0;
    // Near a pitch of 90 degrees both atan2 calls would see values close to zero, so y and z
    // cannot be told apart and z stays 0. At x = 90, y = 30 and z = 10 come back as y = 20.
    if (cosX > 1e-6) {
        ey = std::atan2(r02, r22);
        ez = std::atan2(r10, r11);
    } else if (-r12 > 0.0) {
        ey = std::atan2(r01, r00);  // looking straight down: only y - z is defined, put it all in y
    } else {
        ey = std::atan2(-r01, r00);  // straight up: only y + z is defined
    }
    return {WrapDegrees360(ex * rad2deg), WrapDegrees360(ey * rad2deg), WrapDegrees360(ez * rad2deg)};
}

void Quaternion::SetEulerAngles(const Vector3& eulerDeg) {
    *this = Euler(eulerDeg);
}

void Quaternion::ToAngleAxis(float& angleDeg, Vector3& axis) const {
    const Quaternion q = normalized();
    // Rounding can push w slightly past 1, where acos gives NaN.
    const float w = Mathf::Clamp(q.w, -1.0f, 1.0f);
    angleDeg = 2.0f * std::acos(w) * Mathf::Rad2Deg;
    // This is the sine of the half angle, the factor by which the axis is scaled inside the
    // quaternion. A negative w gives an angle above 180.
    const float s = std::sqrt(Mathf::Max(0.0f, 1.0f - w * w));
    if (s < 1e-6f) {
        axis = Vector3::right();  // no rotation: any axis will do
    } else {
        axis = Vector3(q.x / s, q.y / s, q.z / s);
    }
}

void Quaternion::SetLookRotation(const Vector3& view, const Vector3& up) {
    *this = LookRotation(view, up);
}

void Quaternion::SetFromToRotation(const Vector3& fromDirection, const Vector3& toDirection) {
    *this = FromToRotation(fromDirection, toDirection);
}

// Stores the values as given, without normalizing.
void Quaternion::Set(float newX, float newY, float newZ, float newW) {
    *this = {newX, newY, newZ, newW};
}

float& Quaternion::operator[](int index) {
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
            throw std::out_of_range("Quaternion index out of range");
    }
}

float Quaternion::operator[](int index) const {
    // The cast reuses the checked switch; the element is just read and returned by value.
    return const_cast<Quaternion&>(*this)[index];
}

bool operator==(const Quaternion& a, const Quaternion& b) {
    // Unlike Angle this keeps the sign of the dot, so q and -q compare unequal although they turn
    // alike. The test is meant for unit quaternions: an all-zero one does not even equal itself.
    return Quaternion::Dot(a, b) > kSameRotationDot;
}
bool operator!=(const Quaternion& a, const Quaternion& b) {
    return !(a == b);
}

}  // namespace engine

/*
 * Implements the 3D vector operations that need more than a line or two. Those that turn one
 * direction into another split each vector into a length and a unit direction, handle the two
 * separately and multiply them back together. TurnTowards does the actual turning, and
 * AnyPerpendicular supplies an axis where parallel inputs leave the plane undefined. Inputs too
 * short to have a direction fall back to straight-line movement or a fixed result.
 */
#include "engine/math/Vector3.h"

#include <cmath>
#include <stdexcept>

#include "engine/math/Vector2.h"
#include "engine/math/Vector4.h"

namespace engine {

namespace {

// Any unit vector perpendicular to the unit vector n.
Vector3 AnyPerpendicular(const Vector3& n) {
    // The helper must not be nearly parallel to n, or the cross product would vanish. If |n.x| is
    // at least 0.9, |n.y| is at most about 0.44, so up is well clear of n.
    const Vector3 helper = std::fabs(n.x) < 0.9f ? Vector3::right() : Vector3::up();
    return Vector3::Cross(n, helper).normalized();
}

// Unit direction `angle` radians from unit a towards unit b (or towards -a if angle < 0),
// in the plane they span.
Vector3 TurnTowards(const Vector3& a, const Vector3& b, float angle) {
    // Removing the part of b that lies along a leaves a vector at right angles to a in their
    // common plane.
    Vector3 perpendicular = b - a * Vector3::Dot(a, b);
    // For equal or opposite directions nothing usable remains, so an arbitrary perpendicular is
    // chosen. This is what lets a half turn between opposite vectors work.
    perpendicular = perpendicular.sqrMagnitude() > 1e-12f ? perpendicular.normalized() : AnyPerpendicular(a);
    return (a * std::cos(angle) + perpendicular * std::sin(angle)).normalized();
}

}  // namespace

Vector3::Vector3(const Vector2& v) : x(v.x), y(v.y), z(0.0f) {}
Vector3::Vector3(const Vector4& v) : x(v.x), y(v.y), z(v.z) {}

float& Vector3::operator[](int index) {
    switch (index) {
        case 0:
            return x;
        case 1:
            return y;
        case 2:
            return z;
        default:
            throw std::out_of_range("Vector3 index out of range");
    }
}

float Vector3::operator[](int index) const {
    return const_cast<Vector3&>(*this)[index];
}

Vector3 Vector3::Lerp(const Vector3& a, const Vector3& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Vector3 Vector3::Slerp(const Vector3& a, const Vector3& b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Vector3 Vector3::SlerpUnclamped(const Vector3& a, const Vector3& b, float t) {
    const float lengthA = a.magnitude();
    const float lengthB = b.magnitude();
    // A near-zero vector has no direction to turn, so the components are blended directly.
    if (lengthA < 1e-6f || lengthB < 1e-6f) return LerpUnclamped(a, b, t);
    const Vector3 dirA = a / lengthA;
    const Vector3 dirB = b / lengthB;
    const float angle = std::acos(Mathf::Clamp(Dot(dirA, dirB), -1.0f, 1.0f));
    const float length = Mathf::LerpUnclamped(lengthA, lengthB, t);
    // Direction and length advance independently: from (2,0,0) to (0,4,0) at t = 0.5 the turn is
    // 45 degrees and the length 3, giving about (2.12, 2.12, 0).
    return TurnTowards(dirA, dirB, angle * t) * length;
}

Vector3 Vector3::MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta) {
    const Vector3 delta = target - current;
    const float sqrDist = delta.sqrMagnitude();
    // The sign of the delta is tested before squaring, which would hide it; a zero distance must
    // return here, ahead of the division.
    if (sqrDist == 0.0f || (maxDistanceDelta >= 0.0f && sqrDist <= maxDistanceDelta * maxDistanceDelta)) {
        return target;
    }
    return current + delta / std::sqrt(sqrDist) * maxDistanceDelta;
}

Vector3 Vector3::ClampMagnitude(const Vector3& v, float maxLength) {
    if (v.sqrMagnitude() > maxLength * maxLength) return v.normalized() * maxLength;
    return v;
}

Vector3 Vector3::Project(const Vector3& v, const Vector3& onNormal) {
    const float sqrMag = Dot(onNormal, onNormal);
    // A zero normal projects to zero, so ProjectOnPlane then returns v unchanged.
    if (sqrMag < 1e-30f) return zero();
    // Dividing by the squared length means onNormal need not be a unit vector: (3,4,0) onto
    // (2,0,0) gives 6 / 4 = 1.5, hence (3,0,0).
    return onNormal * (Dot(v, onNormal) / sqrMag);
}

Vector3 Vector3::ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) {
    return v - Project(v, planeNormal);
}

Vector3 Vector3::Reflect(const Vector3& direction, const Vector3& normal) {
    return direction - 2.0f * Dot(normal, direction) * normal;
}

float Vector3::Angle(const Vector3& from, const Vector3& to) {
    const float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denominator < 1e-15f) return 0.0f;
    // Keeps rounding from pushing the cosine outside the domain of acos.
    const float cosine = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
    return std::acos(cosine) * Mathf::Rad2Deg;
}

float Vector3::SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    // The axis only picks the sign and does not change the measured angle. From +X to +Y the cross
    // product is +Z, so axis +Z gives +90 and -Z gives -90.
    return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
}

Vector3 Vector3::RotateTowards(const Vector3& current, const Vector3& target, float maxRadiansDelta,
                               float maxMagnitudeDelta) {
    const float lengthCurrent = current.magnitude();
    const float lengthTarget = target.magnitude();
    if (lengthCurrent < 1e-6f || lengthTarget < 1e-6f) {
        // Without a direction on both sides only the magnitude limit can apply, so this is a
        // straight move.
        return MoveTowards(current, target, maxMagnitudeDelta);
    }
    const Vector3 dirCurrent = current / lengthCurrent;
    const Vector3 dirTarget = target / lengthTarget;
    // In radians, unlike Angle. With an angle of 0.5 and a delta of -4, the step below becomes 0.5
    // - 3.14 = -2.64, which points exactly away from the target.
    const float angle = std::acos(Mathf::Clamp(Dot(dirCurrent, dirTarget), -1.0f, 1.0f));
    // A negative delta turns away, but never past the opposite direction.
    const float step = Mathf::Max(Mathf::Min(maxRadiansDelta, angle), angle - Mathf::PI);
    const float length = Mathf::MoveTowards(lengthCurrent, lengthTarget, maxMagnitudeDelta);
    // The exact comparison is intended: when the delta covers the whole angle, step is that same
    // value, and using dirTarget directly avoids rounding from the trigonometry.
    const Vector3 dir = step == angle ? dirTarget : TurnTowards(dirCurrent, dirTarget, step);
    return dir * length;
}

Vector3 Vector3::SmoothDamp(const Vector3& current, const Vector3& target, Vector3& currentVelocity, float smoothTime,
                            float maxSpeed, float deltaTime) {
    // No time passed: nothing moves (and no division by zero below).
    if (!(deltaTime > 0.0f)) return current;
    // The floor keeps omega finite for a zero or negative smoothTime.
    smoothTime = Mathf::Max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // Padé approximation of exp(-x), stable for any step.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const Vector3 originalTo = target;
    // Capping the remaining distance is how maxSpeed takes effect: with maxSpeed 10 and smoothTime
    // 0.5, the spring feels at most 5 units of stretch.
    const Vector3 change = ClampMagnitude(current - target, maxSpeed * smoothTime);
    // The spring pulls towards this nearer point; it matches the target when the cap did not
    // apply.
    const Vector3 clampedTarget = current - change;
    // Must be computed before the next line overwrites currentVelocity, as the new position
    // depends on the old velocity too.
    const Vector3 temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * decay;
    Vector3 output = clampedTarget + (change + temp) * decay;
    // Never overshoot the original target.
    if (Dot(originalTo - current, output - originalTo) > 0.0f) {
        output = originalTo;
        // Leftover velocity would carry the next call past the target again.
        currentVelocity = zero();
    }
    return output;
}

void Vector3::OrthoNormalize(Vector3& normal, Vector3& tangent) {
    // The normal keeps its direction and the tangent gives way. It must be unit length before the
    // fallback below, which AnyPerpendicular requires.
    normal = normal.sqrMagnitude() > 1e-10f ? normal.normalized() : up();
    tangent = ProjectOnPlane(tangent, normal);
    // A tangent that is zero or parallel to the normal leaves nothing after projection, so any
    // perpendicular stands in.
    tangent = tangent.sqrMagnitude() > 1e-10f ? tangent.normalized() : AnyPerpendicular(normal);
}

}  // namespace engine

/*
 * Spreads rays around a wheel's right axis and judges, weighs and measures what they hit.
 * WheelRayFan stores the trigonometry per ray count, so SetRayCount must run before Direction; the
 * WheelGroundMath functions keep no state and take the wheel's axes and radius on each call.
 */
#include "game/car/wheels/WheelGroundMath.h"

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"

namespace game {

using engine::Mathf;
using engine::Quaternion;
using engine::Vector3;

Vector3 WheelGroundMath::RayDirection(int index, int rayCount, const Vector3& wheelForward, const Vector3& wheelRight) {
    const float angle = 360.0f / static_cast<float>(rayCount) * static_cast<float>(index);
    return Quaternion::AngleAxis(angle, wheelRight) * wheelForward;
}

void WheelRayFan::SetRayCount(int rayCount) {
    if (rayCount == RayCount()) {
        return;
    }
    sines.clear();
    cosines.clear();
    for (int i = 0; i < rayCount; ++i) {
        // The same float steps as RayDirection and Quaternion::AngleAxis take.
        const float angle = 360.0f / static_cast<float>(rayCount) * static_cast<float>(i);
        // A quaternion holds the half angle: with 4 rays, ray 1 turns 90 degrees, so sine and
        // cosine of 45 degrees are stored, both about 0.707.
        const float half = angle * Mathf::Deg2Rad * 0.5f;
        sines.push_back(std::sin(half));
        cosines.push_back(std::cos(half));
    }
}

Vector3 WheelRayFan::Direction(int index, const Vector3& wheelForward, const Vector3& wheelRight,
                               float rightLength) const {
    // An axis this short has no usable direction; the early return avoids dividing by zero and
    // leaves forward unturned.
    if (rightLength < 1e-6f) {
        return Quaternion::identity() * wheelForward;
    }
    const auto i = static_cast<std::size_t>(index);
    // Dividing by the length normalises the axis, so wheelRight may be scaled. The index must lie
    // in 0..RayCount()-1.
    const Vector3 v = wheelRight * (sines[i] / rightLength);
    return Quaternion(v.x, v.y, v.z, cosines[i]) * wheelForward;
}

bool WheelGroundMath::IsUsableHit(float distance, const Vector3& normal, const Vector3& wheelUp, float radius) {
    if (distance <= 0.0f) {
        return false;
    }
    // With radius 0.5, a downward-facing surface at 0.3 is refused and one at 0.5 is accepted.
    return !(Vector3::Dot(normal, wheelUp) < 0.0f && distance < radius);
}

float WheelGroundMath::HitWeight(float distance, float radius) {
    // With radius 0.5, a hit at 0.25 weighs 0.75; one at 0.95 would weigh 0.05 and is raised to
    // 0.1.
    return Mathf::Max(1.0f - distance / (2.0f * radius), 0.1f);
}

float WheelGroundMath::RimPenetration(const Vector3& groundPoint, const Vector3& wheelPosition,
                                      const Vector3& wheelForward, const Vector3& wheelUp, float radius) {
    const Vector3 along = Vector3::Project(groundPoint - wheelPosition, wheelForward);
    // The averaged point lies inside the disc; the clamp only absorbs rounding at its edge.
    const float sine = radius > 0.0f ? Mathf::Clamp(along.magnitude() / radius, 0.0f, 1.0f) : 1.0f;
    // Height of the rim below the axle at that forward offset: radius 0.5 and offset 0.3 give sine
    // 0.6 and height 0.4.
    const float height = radius * std::cos(std::asin(sine));
    const Vector3 rim = wheelPosition + along - wheelUp * height;
    return (groundPoint - rim).magnitude();
}

}  // namespace game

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

bool WheelGroundMath::IsUsableHit(float distance, const Vector3& normal, const Vector3& wheelUp, float radius) {
    if (distance <= 0.0f) {
        return false;
    }
    return !(Vector3::Dot(normal, wheelUp) < 0.0f && distance < radius);
}

float WheelGroundMath::HitWeight(float distance, float radius) {
    return Mathf::Max(1.0f - distance / (2.0f * radius), 0.1f);
}

float WheelGroundMath::RimPenetration(const Vector3& groundPoint, const Vector3& wheelPosition,
                                      const Vector3& wheelForward, const Vector3& wheelUp, float radius) {
    const Vector3 along = Vector3::Project(groundPoint - wheelPosition, wheelForward);
    // The averaged point lies inside the disc; the clamp only absorbs rounding at its edge.
    const float sine = radius > 0.0f ? Mathf::Clamp(along.magnitude() / radius, 0.0f, 1.0f) : 1.0f;
    const float height = radius * std::cos(std::asin(sine));
    const Vector3 rim = wheelPosition + along - wheelUp * height;
    return (groundPoint - rim).magnitude();
}

}  // namespace game

/*
 * Describes a capsule by radius, total height and axis, and derives its Bullet shape, world bounds
 * and volume. Scaled converts the local values for a given scale, and the three consumers share
 * it, so they agree on clamping.
 */
#include "engine/physics/CapsuleCollider.h"

#include <btBulletCollisionCommon.h>

#include <stdexcept>
#include <string>

#include "engine/physics/ColliderGeometry.h"
#include "engine/scene/Transform.h"

namespace engine {

void CapsuleCollider::SetCenter(const Vector3& center) {
    center_ = center;
    MarkShapeDirty();
}

void CapsuleCollider::SetRadius(float radius) {
    radius_ = radius;
    MarkShapeDirty();
}

void CapsuleCollider::SetHeight(float height) {
    height_ = height;
    MarkShapeDirty();
}

void CapsuleCollider::SetDirection(int direction) {
    // Checked here because direction_ later indexes vectors directly.
    if (direction < 0 || direction > 2) {
        throw std::out_of_range("CapsuleCollider direction must be 0, 1 or 2, got " + std::to_string(direction));
    }
    direction_ = direction;
    MarkShapeDirty();
}

void CapsuleCollider::Scaled(const Vector3& scale, float& radius, float& straight) const {
    const Vector3 s = geometry::Abs(scale);
    const float along = s[direction_];
    // The remainders pick the two other axes: direction 2 gives 0 and 1.
    const float across = Mathf::Max(s[(direction_ + 1) % 3], s[(direction_ + 2) % 3]);
    radius = Mathf::Max(Mathf::Abs(radius_) * across, 1e-4f);
    // Height includes both caps. Radius 0.5, height 2, direction 1 and scale (1, 2, 3) give radius
    // 1.5 and straight 4 - 3 = 1; a negative rest becomes 0, leaving a sphere.
    straight = Mathf::Max(Mathf::Abs(height_) * along - 2.0f * radius, 0.0f);
}

std::unique_ptr<btCollisionShape> CapsuleCollider::BuildShape(const Vector3& scale, bool /*forDynamicBody*/) {
    float radius = 0;
    float straight = 0;
    Scaled(scale, radius, straight);
    // Bullet's height excludes the caps, so straight is passed.
    switch (direction_) {
        case 0:
            return std::make_unique<btCapsuleShapeX>(radius, straight);
        case 2:
            return std::make_unique<btCapsuleShapeZ>(radius, straight);
        default:
            return std::make_unique<btCapsuleShape>(radius, straight);
    }
}

Bounds CapsuleCollider::ComputeWorldBounds() const {
    float radius = 0;
    float straight = 0;
    Scaled(transform()->lossyScale(), radius, straight);
    Vector3 axis;
    axis[direction_] = straight * 0.5f;
    // The rotated half segment reaches a cap's centre; adding the radius on each axis covers the
    // cap.
    const Vector3 end = geometry::Abs(WorldRotation() * axis);
    return Bounds(WorldCenter(), (end + Vector3(radius, radius, radius)) * 2.0f);
}

float CapsuleCollider::Volume(const Vector3& scale) const {
    float radius = 0;
    float straight = 0;
    Scaled(scale, radius, straight);
    // Cylinder plus the two caps as one sphere, with PI * r * r factored out.
    return Mathf::PI * radius * radius * (straight + 4.0f / 3.0f * radius);
}

}  // namespace engine

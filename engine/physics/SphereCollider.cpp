/*
 * Sizes the Bullet shape, the world bounds and the volume from one scaled radius so the three
 * agree, and marks the shape dirty when center or radius changes.
 */
#include "engine/physics/SphereCollider.h"

#include <btBulletCollisionCommon.h>

#include "engine/physics/ColliderGeometry.h"
#include "engine/scene/Transform.h"

namespace engine {

void SphereCollider::SetCenter(const Vector3& center) {
    center_ = center;
    MarkShapeDirty();
}

void SphereCollider::SetRadius(float radius) {
    radius_ = radius;
    MarkShapeDirty();
}

// Radius 0.5 under scale (1, -3, 2) gives 1.5; the 1e-4 floor keeps a zero radius or scale from
// yielding an empty sphere.
float SphereCollider::ScaledRadius(const Vector3& scale) const {
    return Mathf::Max(Mathf::Abs(radius_) * geometry::MaxComponent(geometry::Abs(scale)), 1e-4f);
}

std::unique_ptr<btCollisionShape> SphereCollider::BuildShape(const Vector3& scale, bool /*forDynamicBody*/) {
    return std::make_unique<btSphereShape>(ScaledRadius(scale));
}

Bounds SphereCollider::ComputeWorldBounds() const {
    const float r = ScaledRadius(transform()->lossyScale());
    return Bounds(WorldCenter(), Vector3(r, r, r) * 2.0f);
}

float SphereCollider::Volume(const Vector3& scale) const {
    const float r = ScaledRadius(scale);
    return 4.0f / 3.0f * Mathf::PI * r * r * r;
}

}  // namespace engine

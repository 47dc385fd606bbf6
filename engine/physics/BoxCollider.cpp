/*
 * Turns a box's local size and the transform's scale into a Bullet shape, world bounds and a
 * volume. All three go through HalfExtents, so they agree on mirrored scales and flat boxes. The
 * setters store the value and mark the shape dirty.
 */
#include "engine/physics/BoxCollider.h"

#include <btBulletCollisionCommon.h>

#include "engine/physics/BulletMath.h"
#include "engine/physics/ColliderGeometry.h"
#include "engine/scene/Transform.h"

namespace engine {
namespace {

// Flat boxes are valid colliders; Bullet needs a little thickness.
constexpr float kMinHalfExtent = 1e-4f;

// Size (2, 0, 4) with scale (1, 1, -1) gives (1, 1e-4, 2).
Vector3 HalfExtents(const Vector3& size, const Vector3& scale) {
    const Vector3 half = geometry::Abs(Vector3::Scale(size, scale)) * 0.5f;
    return Vector3::Max(half, Vector3(kMinHalfExtent, kMinHalfExtent, kMinHalfExtent));
}

}  // namespace

void BoxCollider::SetCenter(const Vector3& center) {
    center_ = center;
    MarkShapeDirty();
}

void BoxCollider::SetSize(const Vector3& size) {
    size_ = size;
    MarkShapeDirty();
}

std::unique_ptr<btCollisionShape> BoxCollider::BuildShape(const Vector3& scale, bool /*forDynamicBody*/) {
    return std::make_unique<btBoxShape>(bullet::ToBt(HalfExtents(size_, scale)));
}

Bounds BoxCollider::ComputeWorldBounds() const {
    return geometry::OrientedBoxBounds(WorldCenter(), WorldRotation(), HalfExtents(size_, transform()->lossyScale()));
}

float BoxCollider::Volume(const Vector3& scale) const {
    const Vector3 half = HalfExtents(size_, scale);
    // Half extents multiply to an eighth of the volume, hence the 8.
    return 8.0f * half.x * half.y * half.z;
}

}  // namespace engine

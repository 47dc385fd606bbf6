#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A sphere; the largest axis of the lossy scale scales the radius.
class SphereCollider final : public Collider {
public:
    Vector3 center() const { return center_; }
    void SetCenter(const Vector3& center);
    float radius() const { return radius_; }
    void SetRadius(float radius);

protected:
    std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale, bool forDynamicBody) override;
    Vector3 LocalCenter() const override { return center_; }
    Bounds ComputeWorldBounds() const override;
    float Volume(const Vector3& scale) const override;

private:
    float ScaledRadius(const Vector3& scale) const;

    Vector3 center_;
    float radius_ = 0.5f;
};

}  // namespace engine

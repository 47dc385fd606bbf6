#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A box: `center` in the transform's local space, `size` in local units (scaled by lossyScale).
class BoxCollider final : public Collider {
public:
    Vector3 center() const { return center_; }
    void SetCenter(const Vector3& center);
    Vector3 size() const { return size_; }
    void SetSize(const Vector3& size);

protected:
    std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale, bool forDynamicBody) override;
    Vector3 LocalCenter() const override { return center_; }
    Bounds ComputeWorldBounds() const override;
    float Volume(const Vector3& scale) const override;

private:
    Vector3 center_;
    Vector3 size_ = Vector3::one();
};

}  // namespace engine

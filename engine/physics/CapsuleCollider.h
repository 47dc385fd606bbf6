#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A capsule along local axis `direction` (0 = X, 1 = Y, 2 = Z); `height` is the whole length, ends
// included (a height below 2 · radius gives a sphere).
class CapsuleCollider final : public Collider {
public:
    Vector3 center() const { return center_; }
    void SetCenter(const Vector3& center);
    float radius() const { return radius_; }
    void SetRadius(float radius);
    float height() const { return height_; }
    void SetHeight(float height);
    int direction() const { return direction_; }
    void SetDirection(int direction);  // throws std::out_of_range outside 0..2

protected:
    std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale, bool forDynamicBody) override;
    Vector3 LocalCenter() const override { return center_; }
    Bounds ComputeWorldBounds() const override;
    float Volume(const Vector3& scale) const override;

private:
    // Scaled radius and length of the straight part between the two half spheres.
    void Scaled(const Vector3& scale, float& radius, float& straight) const;

    Vector3 center_;
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

}  // namespace engine

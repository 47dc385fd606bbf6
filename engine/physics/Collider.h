#pragma once

#include <memory>

#include "engine/math/Bounds.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

class btCollisionObject;
class btCollisionShape;

namespace engine {

class Rigidbody;

// A collision shape on a GameObject. While active and enabled it is in the physics world: as part of
// the nearest enabled Rigidbody on its object or an ancestor (a compound on that body), or else as a
// static collider. Trigger colliders sense overlaps instead of colliding; a trigger on a body follows
// the body. The transform's lossy scale scales the shape. The layer is the GameObject's layer.
class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);
    // World-space box around the collider; empty (zero) while it is not in the world, as disabled
    // colliders have no bounds.
    Bounds bounds() const;
    // The body this collider is part of, or nullptr for a static collider (or one not in the world).
    Rigidbody* attachedRigidbody() const { return body_; }
    int layer() const;
    bool isInWorld() const { return inWorld_; }

    // Pose of the collider's own frame (its centre and the transform's rotation), world space.
    Vector3 WorldCenter() const;
    Quaternion WorldRotation() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // A new Bullet shape in the collider's frame with `scale` (absolute lossy scale) applied; nullptr
    // when the collider has no usable geometry.
    virtual std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale, bool forDynamicBody) = 0;
    virtual Vector3 LocalCenter() const { return Vector3::zero(); }
    // World AABB of the geometry at the current transform.
    virtual Bounds ComputeWorldBounds() const = 0;
    // Volume in cubic metres at `scale`, for distributing a body's mass over its colliders.
    virtual float Volume(const Vector3& scale) const = 0;
    // Geometry changed (size, radius, mesh...): the shape is rebuilt before the next step or query.
    void MarkShapeDirty();

private:
    friend class PhysicsScene;
    friend class Rigidbody;
    friend class ContactTracker;

    bool isTrigger_ = false;
    bool inWorld_ = false;
    bool attached_ = false;  // placed in Bullet (part of a body, or own object); false while pending
    bool shapeDirty_ = true;
    bool builtForDynamicBody_ = false;
    Rigidbody* body_ = nullptr;
    std::unique_ptr<btCollisionShape> shape_;
    std::unique_ptr<btCollisionObject> object_;  // own object: static collider or trigger
    Vector3 builtScale_;
    // Last pose pushed to Bullet: the transform's world pose for an own object, the pose relative to
    // the body's transform for a compound part.
    Vector3 syncedPosition_;
    Quaternion syncedRotation_;
};

}  // namespace engine

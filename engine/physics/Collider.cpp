/*
 * Ties a collider's place in the default physics scene to its component lifecycle: enabling adds
 * it, disabling or destroying takes it out. Removals and change notices are gated on inWorld_,
 * which this code only reads. A geometry change just sets a flag and tells the scene if the
 * collider is in it.
 */
#include "engine/physics/Collider.h"

#include <btBulletCollisionCommon.h>

#include "engine/physics/PhysicsScene.h"
#include "engine/scene/GameObject.h"

namespace engine {

// Creating the first physics object brings up the world and its step hook.
Collider::Collider() {
    PhysicsScene::Default();
}

// Defined here because the header only forward-declares the Bullet types its unique_ptr members
// delete.
Collider::~Collider() = default;

void Collider::SetIsTrigger(bool trigger) {
    if (trigger == isTrigger_) {
        return;
    }
    if (!inWorld_) {
        isTrigger_ = trigger;
        return;
    }
    // A collider changing role ends its contacts and starts afresh.
    PhysicsScene& scene = PhysicsScene::Default();
    // Removal comes before the flag changes, so the scene takes the collider out under its old
    // role.
    scene.RemoveCollider(this);
    isTrigger_ = trigger;
    scene.AddCollider(this);
}

Bounds Collider::bounds() const {
    return inWorld_ ? ComputeWorldBounds() : Bounds();
}

int Collider::layer() const {
    return gameObject() ? gameObject()->layer() : 0;
}

Vector3 Collider::WorldCenter() const {
    return transform()->TransformPoint(LocalCenter());
}

Quaternion Collider::WorldRotation() const {
    return transform()->rotation();
}

void Collider::OnEnable() {
    PhysicsScene::Default().AddCollider(this);
}

void Collider::OnDisable() {
    if (inWorld_) {
        PhysicsScene::Default().RemoveCollider(this);
    }
}

void Collider::OnDestroy() {
    if (inWorld_) {
        PhysicsScene::Default().RemoveCollider(this);
    }
}

void Collider::MarkShapeDirty() {
    shapeDirty_ = true;
    if (inWorld_) {
        PhysicsScene::Default().ColliderShapeChanged(this);
    }
}

}  // namespace engine

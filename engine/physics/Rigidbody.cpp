/*
 * Holds a rigid body's settings and pending inputs, and mirrors them to a Bullet body while that
 * body is in the world. Getters read the Bullet body when inWorld_ is set and otherwise fall back
 * to the saved velocities or the transform. Setters store the value first, then write it to Bullet
 * or tell PhysicsScene what kind of change it was. Forces and move targets are only recorded here,
 * for the next world step to use. The code reads inWorld_ and body_ but never assigns them;
 * PhysicsScene is a friend and has access to both.
 */
#include "engine/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/scene/GameObject.h"

namespace engine {

using bullet::FromBt;
using bullet::ToBt;

// Creating the first physics object brings up the world and its step hook.
Rigidbody::Rigidbody() {
    PhysicsScene::Default();
}

// Defined here because the header only forward-declares the Bullet types, and unique_ptr needs
// them complete to delete them.
Rigidbody::~Rigidbody() = default;

void Rigidbody::OnEnable() {
    PhysicsScene::Default().AddBody(this);
}

void Rigidbody::OnDisable() {
    // A body that is not in the world has nothing to remove.
    if (inWorld_) {
        PhysicsScene::Default().RemoveBody(this);
    }
}

void Rigidbody::SetMass(float mass) {
    // Zero and negative masses are raised to the minimum, so the impulse case of AddForce never
    // divides by zero.
    mass_ = Mathf::Max(mass, kMinimumMass);
    massDirty_ = true;
    if (inWorld_) {
        PhysicsScene::Default().BodyMassChanged(this);
    }
}

Vector3 Rigidbody::centerOfMass() const {
    return centerOfMass_;
}

void Rigidbody::SetCenterOfMass(const Vector3& local) {
    customCenterOfMass_ = true;
    centerOfMass_ = local;
    massDirty_ = true;
    if (inWorld_) {
        PhysicsScene::Default().BodyMassChanged(this);
    }
}

void Rigidbody::ResetCenterOfMass() {
    // Only the flag changes here. Out of the world, centerOfMass() goes on returning the custom
    // value until it is computed again.
    customCenterOfMass_ = false;
    massDirty_ = true;
    if (inWorld_) {
        PhysicsScene::Default().BodyMassChanged(this);
    }
}

Vector3 Rigidbody::worldCenterOfMass() const {
    if (body_ && inWorld_) {
        // Bullet puts a body's origin at its centre of mass, so no offset is needed here, unlike
        // in the transform fallback below.
        return FromBt(body_->getCenterOfMassPosition());
    }
    return position() + rotation() * centerOfMass_;
}

Vector3 Rigidbody::inertiaTensor() const {
    return inertia_;
}

Vector3 Rigidbody::velocity() const {
    return body_ && inWorld_ ? FromBt(body_->getLinearVelocity()) : savedVelocity_;
}

void Rigidbody::SetVelocity(const Vector3& velocity) {
    const Vector3 v = FreezeLinear(velocity);
    // Stored even while in the world. For a kinematic body in the world this is all that happens,
    // and velocity() still reports Bullet's value.
    savedVelocity_ = v;
    if (body_ && inWorld_ && !isKinematic_) {
        body_->setLinearVelocity(ToBt(v));
        // Setting a zero velocity must not wake a sleeping body.
        if (v.sqrMagnitude() > 0.0f) {
            Wake();
        }
    }
}

Vector3 Rigidbody::angularVelocity() const {
    return body_ && inWorld_ ? FromBt(body_->getAngularVelocity()) : savedAngularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vector3& angularVelocity) {
    Vector3 w = FreezeAngular(angularVelocity);
    // Frozen axes are already zero, so they use up none of the limit. The direction is kept: (0,
    // 14, 0) with a limit of 7 becomes (0, 7, 0).
    if (w.magnitude() > maxAngularVelocity_) {
        w = w.normalized() * maxAngularVelocity_;
    }
    savedAngularVelocity_ = w;
    if (body_ && inWorld_ && !isKinematic_) {
        body_->setAngularVelocity(ToBt(w));
        if (w.sqrMagnitude() > 0.0f) {
            Wake();
        }
    }
}

Vector3 Rigidbody::GetPointVelocity(const Vector3& worldPoint) const {
    // Spin adds ω × r, with r measured from the centre of mass: ω = (0, 0, 2) and r = (3, 0, 0)
    // add (0, 6, 0).
    return velocity() + Vector3::Cross(angularVelocity(), worldPoint - worldCenterOfMass());
}

Vector3 Rigidbody::position() const {
    if (body_ && inWorld_) {
        const btTransform& t = body_->getWorldTransform();
        // Undoes the centre of mass offset to get back to the transform's origin. With an offset
        // of (0, 1, 0), no rotation and Bullet's origin at (0, 5, 0), the position is (0, 4, 0).
        return FromBt(t.getOrigin() - t.getBasis() * ToBt(centerOfMass_));
    }
    return transform()->position();
}

Quaternion Rigidbody::rotation() const {
    if (body_ && inWorld_) {
        return FromBt(body_->getWorldTransform().getRotation()).normalized();
    }
    return transform()->rotation();
}

void Rigidbody::SetPosition(const Vector3& position) {
    transform()->SetPosition(position);
    // Drops a pending MovePosition, which would otherwise pull the body away from the pose just
    // set.
    hasMoveTarget_ = false;
    if (inWorld_) {
        PhysicsScene::Default().BodyPoseChanged(this);
    }
}

void Rigidbody::SetRotation(const Quaternion& rotation) {
    transform()->SetRotation(rotation);
    hasRotateTarget_ = false;
    if (inWorld_) {
        PhysicsScene::Default().BodyPoseChanged(this);
    }
}

void Rigidbody::MovePosition(const Vector3& position) {
    // Only the target is stored, so position() does not change yet and the last call before the
    // step wins.
    moveTarget_ = position;
    hasMoveTarget_ = true;
}

void Rigidbody::MoveRotation(const Quaternion& rotation) {
    rotateTarget_ = rotation.normalized();
    hasRotateTarget_ = true;
}

// Reduces the four modes to two accumulators. With a mass of 2, an acceleration of 3 is stored as
// a force of 6, and an impulse of 6 as a velocity change of 3. The mass at the time of the call
// counts; a later SetMass does not rescale what is already stored.
void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    switch (mode) {
        case ForceMode::Force:
            force_ += force;
            break;
        case ForceMode::Acceleration:
            force_ += force * mass_;
            break;
        case ForceMode::Impulse:
            deltaVelocity_ += force / mass_;
            break;
        case ForceMode::VelocityChange:
            deltaVelocity_ += force;
            break;
    }
}

void Rigidbody::AddRelativeForce(const Vector3& force, ForceMode mode) {
    AddForce(rotation() * force, mode);
}

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& worldPoint, ForceMode mode) {
    // Acceleration and velocity change scale by the mass so that the torque matches the linear part.
    const bool atOnce = mode == ForceMode::Impulse || mode == ForceMode::VelocityChange;
    // With a mass of 2, a velocity change of 3 becomes an impulse of 6, which AddForce divides by
    // the mass to give 3 again.
    const Vector3 f = (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) ? force * mass_ : force;
    // A force whose line passes through the centre of mass gives no torque.
    const Vector3 torque = Vector3::Cross(worldPoint - worldCenterOfMass(), f);
    AddForce(f, atOnce ? ForceMode::Impulse : ForceMode::Force);
    if (atOnce) {
        angularImpulse_ += torque;
    } else {
        torque_ += torque;
    }
}

// Unlike AddForce, each mode has its own accumulator, because converting between them takes the
// inertia tensor rather than a single number.
void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    switch (mode) {
        case ForceMode::Force:
            torque_ += torque;
            break;
        case ForceMode::Acceleration:
            angularAcceleration_ += torque;
            break;
        case ForceMode::Impulse:
            angularImpulse_ += torque;
            break;
        case ForceMode::VelocityChange:
            deltaAngularVelocity_ += torque;
            break;
    }
}

void Rigidbody::AddRelativeTorque(const Vector3& torque, ForceMode mode) {
    AddTorque(rotation() * torque, mode);
}

void Rigidbody::SetDrag(float drag) {
    drag_ = Mathf::Max(drag, 0.0f);
}

void Rigidbody::SetAngularDrag(float angularDrag) {
    angularDrag_ = Mathf::Max(angularDrag, 0.0f);
}

void Rigidbody::SetFriction(float friction) {
    friction_ = Mathf::Clamp01(friction);
    if (body_) {
        body_->setFriction(friction_);
    }
}

void Rigidbody::SetMaxAngularVelocity(float radiansPerSecond) {
    // Limits later SetAngularVelocity calls; the present spin is not reduced here.
    maxAngularVelocity_ = Mathf::Max(radiansPerSecond, 0.0f);
}

void Rigidbody::SetUseGravity(bool use) {
    if (use != useGravity_) {
        useGravity_ = use;
        if (inWorld_) {
            PhysicsScene::Default().BodyTypeChanged(this);
        }
    }
}

void Rigidbody::SetIsKinematic(bool kinematic) {
    if (kinematic != isKinematic_) {
        isKinematic_ = kinematic;
        massDirty_ = true;
        if (inWorld_) {
            PhysicsScene::Default().BodyTypeChanged(this);
        }
    }
}

void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
    constraints_ = constraints;
    if (body_ && inWorld_) {
        ApplyConstraintFactors();
        // Bullet's factors scale forces and impulses applied from now on, not the velocity the
        // body already has, so the frozen components are cleared by hand.
        body_->setLinearVelocity(ToBt(FreezeLinear(FromBt(body_->getLinearVelocity()))));
        body_->setAngularVelocity(ToBt(FreezeAngular(FromBt(body_->getAngularVelocity()))));
    }
}

void Rigidbody::ApplyConstraintFactors() {
    // A frozen axis gets factor 0 and a free one 1: FreezePositionY alone gives (1, 0, 1). Callers
    // must have checked body_.
    auto free = [this](RigidbodyConstraints flag) { return HasAny(constraints_, flag) ? 0.0f : 1.0f; };
    body_->setLinearFactor(btVector3(free(RigidbodyConstraints::FreezePositionX),
                                     free(RigidbodyConstraints::FreezePositionY),
                                     free(RigidbodyConstraints::FreezePositionZ)));
    body_->setAngularFactor(btVector3(free(RigidbodyConstraints::FreezeRotationX),
                                      free(RigidbodyConstraints::FreezeRotationY),
                                      free(RigidbodyConstraints::FreezeRotationZ)));
}

Vector3 Rigidbody::FreezeLinear(const Vector3& v) const {
    return Vector3(HasAny(constraints_, RigidbodyConstraints::FreezePositionX) ? 0.0f : v.x,
                   HasAny(constraints_, RigidbodyConstraints::FreezePositionY) ? 0.0f : v.y,
                   HasAny(constraints_, RigidbodyConstraints::FreezePositionZ) ? 0.0f : v.z);
}

Vector3 Rigidbody::FreezeAngular(const Vector3& w) const {
    return Vector3(HasAny(constraints_, RigidbodyConstraints::FreezeRotationX) ? 0.0f : w.x,
                   HasAny(constraints_, RigidbodyConstraints::FreezeRotationY) ? 0.0f : w.y,
                   HasAny(constraints_, RigidbodyConstraints::FreezeRotationZ) ? 0.0f : w.z);
}

// Clears the accumulated inputs too, so the next step cannot set the body moving again with them.
// Move targets stay.
void Rigidbody::Sleep() {
    force_ = torque_ = deltaVelocity_ = deltaAngularVelocity_ = angularImpulse_ = angularAcceleration_ =
        Vector3::zero();
    savedVelocity_ = savedAngularVelocity_ = Vector3::zero();
    sleeping_ = true;
    if (body_ && inWorld_ && !isKinematic_) {
        body_->setLinearVelocity(btVector3(0, 0, 0));
        body_->setAngularVelocity(btVector3(0, 0, 0));
        body_->setActivationState(ISLAND_SLEEPING);
    }
}

void Rigidbody::WakeUp() {
    Wake();
}

void Rigidbody::Wake() {
    sleeping_ = false;
    if (body_ && inWorld_ && !isKinematic_) {
        body_->activate(true);
    }
}

bool Rigidbody::IsSleeping() const {
    if (body_ && inWorld_) {
        // In the world Bullet's state decides and sleeping_ is ignored; a kinematic body there
        // never counts as sleeping.
        return !isKinematic_ && body_->getActivationState() == ISLAND_SLEEPING;
    }
    return sleeping_;
}

}  // namespace engine

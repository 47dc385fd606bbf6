#pragma once

#include <memory>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/memory/BlockPool.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/Component.h"

class btCompoundShape;
class btRigidBody;

namespace engine {

class Collider;

// A simulated body on a GameObject; the GameObject's colliders and those of its descendants (up to a
// nested body) form its shape. Units: kilograms, metres, seconds, radians for angular velocity.
// Forces, impulses and velocity changes accumulate and act at the next world step. After each step
// the body writes its pose to the transform. Damping per step: v *= 1 / (1 + drag · dt), likewise
// the angular velocity with angularDrag. Leaving the world (inactive object, disabled component)
// keeps velocity and angular velocity for the return.
class Rigidbody final : public Component {
public:
    static constexpr float kMinimumMass = 1e-7f;

    Rigidbody();
    ~Rigidbody() override;

    float mass() const { return mass_; }
    void SetMass(float mass);  // clamped to kMinimumMass
    // Relative to the transform position, in the body's rotated (unscaled) frame. Computed from the
    // colliders' volumes until set; ResetCenterOfMass returns to the computed value.
    Vector3 centerOfMass() const;
    void SetCenterOfMass(const Vector3& local);
    void ResetCenterOfMass();
    Vector3 worldCenterOfMass() const;
    // Principal moments in the body frame, kg·m², computed from the colliders.
    Vector3 inertiaTensor() const;

    Vector3 velocity() const;
    void SetVelocity(const Vector3& velocity);
    Vector3 angularVelocity() const;
    void SetAngularVelocity(const Vector3& angularVelocity);
    // Velocity of the body at a world point, including rotation.
    Vector3 GetPointVelocity(const Vector3& worldPoint) const;

    // The body's pose (the transform's, in world space). Setting moves body and transform at once.
    Vector3 position() const;
    Quaternion rotation() const;
    void SetPosition(const Vector3& position);
    void SetRotation(const Quaternion& rotation);
    // Moves the body during the next step: a kinematic body sweeps there (pushing what is in the way),
    // a dynamic one is placed there.
    void MovePosition(const Vector3& position);
    void MoveRotation(const Quaternion& rotation);

    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const Vector3& force, const Vector3& worldPoint, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);

    float drag() const { return drag_; }
    void SetDrag(float drag);  // >= 0
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float angularDrag);  // >= 0
    // Surface friction of every solid collider of the body, 0..1; a contact's friction is the product
    // of both sides' (static colliders have 0.6), so 0 makes a body slide freely.
    float friction() const { return friction_; }
    void SetFriction(float friction);
    float maxAngularVelocity() const { return maxAngularVelocity_; }
    void SetMaxAngularVelocity(float radiansPerSecond);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool use);
    bool isKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool kinematic);
    RigidbodyConstraints constraints() const { return constraints_; }
    void SetConstraints(RigidbodyConstraints constraints);

    // A sleeping body is not simulated until something wakes it: a force, a velocity, a contact.
    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    bool isInWorld() const { return inWorld_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsScene;
    friend class ContactTracker;

    void ApplyConstraintFactors();
    Vector3 FreezeLinear(const Vector3& v) const;
    Vector3 FreezeAngular(const Vector3& w) const;
    void Wake();

    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    float friction_ = 0.6f;
    float maxAngularVelocity_ = 7.0f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
    bool customCenterOfMass_ = false;
    Vector3 centerOfMass_;  // the one in use (computed or custom)
    Vector3 inertia_ = Vector3::one();

    // Accumulated until the next step.
    Vector3 force_;                 // N, over the step
    Vector3 torque_;                // N·m, over the step
    Vector3 angularAcceleration_;   // rad/s², over the step
    Vector3 deltaVelocity_;         // m/s, at once
    Vector3 angularImpulse_;        // N·m·s, at once
    Vector3 deltaAngularVelocity_;  // rad/s, at once
    bool hasMoveTarget_ = false;
    bool hasRotateTarget_ = false;
    Vector3 moveTarget_;
    Quaternion rotateTarget_;

    bool inWorld_ = false;
    bool massDirty_ = true;
    bool sleeping_ = false;  // asked to sleep while out of the world
    bool activeBeforeStep_ = false;
    bool kinematicMoved_ = false;  // a kinematic body swept to its move target this step
    bool syncQueued_ = false;      // a transform of it changed: the next transform walk looks at it
    Vector3 savedVelocity_;        // kept while out of the world
    Vector3 savedAngularVelocity_;
    Vector3 preStepVelocity_;  // for the contacts' relative velocity
    Vector3 syncedPosition_;
    Quaternion syncedRotation_;
    std::unique_ptr<btCompoundShape> compound_;
    std::unique_ptr<btRigidBody> body_;
    PooledVector<Collider*> solids_;    // colliders in the compound, in attach order (pooled: parts come and go)
    PooledVector<Collider*> triggers_;  // trigger colliders following the body
};

}  // namespace engine

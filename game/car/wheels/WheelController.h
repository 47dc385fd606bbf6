#pragma once

#include <functional>

#include "engine/jobs/NativeArray.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/RaycastCommand.h"
#include "engine/physics/RaycastHit.h"
#include "engine/scene/Behaviour.h"
#include "game/car/wheels/Suspension.h"
#include "game/car/wheels/Wheel.h"
#include "game/car/wheels/WheelGroundMath.h"

namespace engine {
class Rigidbody;
class Transform;
}  // namespace engine

namespace game {

// One ray-cast wheel. Every physics step it finds the ground inside its disc with a fan of rays
// cast as one batch, turns the overlap into a spring length and pushes the car's rigid body up at
// the mount point with a spring and damper. It steps only while its object is active, so the spring
// state survives a deactivation.
class WheelController : public engine::Behaviour {
public:
    // Receives (apply point, force) instead of the rigid body when set.
    using ForceApplyOverride = std::function<void(const engine::Vector3& point, const engine::Vector3& force)>;

    static constexpr int kRaysPerJob = 8;

    engine::Transform* CacheTransform() const { return cacheTransform; }
    engine::Rigidbody* ParentRigidbody() const { return parentRigidbody; }
    const game::Wheel& Wheel() const { return wheel; }
    game::Wheel& Wheel() { return wheel; }
    const game::Suspension& Suspension() const { return suspension; }
    game::Suspension& Suspension() { return suspension; }
    float SuspensionForcePercent() const { return suspensionForcePercent; }
    engine::Vector3 WheelPosition() const { return wheelPosition; }
    bool IsGrounded() const { return isGrounded; }
    bool IsBottomOut() const { return suspension.springBottomOut; }
    engine::Vector3 RootPosition() const { return rootPosition; }
    engine::Vector3 GroundPoint() const { return groundPoint; }
    engine::Vector3 GroundNormal() const { return groundNormal; }
    int WheelRayTargetLayerMask() const { return wheel.raycastLayerMask; }
    void SetWheelRayTargetLayerMask(int mask) { wheel.raycastLayerMask = mask; }
    const ForceApplyOverride& SuspensionForceApplyOverride() const { return suspensionForceApplyOverride; }
    void SetSuspensionForceApplyOverride(ForceApplyOverride apply) { suspensionForceApplyOverride = std::move(apply); }

    // For code that builds cars without a template; call before the object wakes.
    void SetParentRigidbody(engine::Rigidbody* body) { parentRigidbody = body; }

    static void RegisterType();

protected:
    void Awake() override;
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    void UpdateFrame(const engine::Quaternion& bodyRotation);
    void DetectGround();
    void UpdateSuspension();
    void ApplySuspensionForce();

    engine::Rigidbody* parentRigidbody = nullptr;
    game::Wheel wheel;
    game::Suspension suspension;

    float fixedDeltaTime = 0.02f;
    engine::Transform* cacheTransform = nullptr;
    float suspensionForcePercent = 1.0f;
    engine::Vector3 wheelPosition;  // centre of the wheel
    bool isGrounded = false;
    // Allocated once for the object's life: RaycastCount entries each, zero entries never hit.
    engine::NativeArray<engine::RaycastCommand> raycastCommands;
    engine::NativeArray<engine::RaycastHit> raycastHits;
    WheelRayFan rayFan;
    engine::Quaternion upRotationOffset;
    engine::Vector3 wheelForward;
    engine::Vector3 wheelUp;
    engine::Vector3 wheelRight;
    engine::Vector3 rootPosition;             // world mount point, top of the spring
    engine::Vector3 offsetToParentRigidbody;  // mount point in the body's rotated frame
    engine::Vector3 groundPoint;
    engine::Vector3 groundNormal;
    ForceApplyOverride suspensionForceApplyOverride;
};

}  // namespace game

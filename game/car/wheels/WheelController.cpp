/*
 * Runs one wheel's physics step against the car's body. The step rebuilds the wheel's axes and
 * position from the body, casts the ray fan from them, feeds the averaged contact to the
 * suspension and applies the resulting force at the mount. Each stage reads members written by the
 * one before, so the order is fixed. Awake has to run first, as it allocates the ray buffers and
 * records the mount offset.
 */
#include "game/car/wheels/WheelController.h"

#include <algorithm>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Transform.h"
#include "game/car/wheels/WheelGroundMath.h"

namespace game {

using engine::Quaternion;
using engine::Vector3;

void WheelController::Awake() {
    cacheTransform = transform();
    cacheTransform->SetLocalScale(Vector3::one());
    const int count = wheel.raycastCount > 0 ? wheel.raycastCount : 0;
    raycastCommands = engine::NativeArray<engine::RaycastCommand>(count);
    raycastHits = engine::NativeArray<engine::RaycastHit>(count);
    suspension.Reset();
    // The wheel's pose relative to the body is recorded once, so the body has to be set before
    // this runs; later steps rebuild the mount from the body alone.
    if (parentRigidbody) {
        upRotationOffset =
            Quaternion::FromToRotation(parentRigidbody->rotation() * Vector3::up(), cacheTransform->up());
        // A direction transform ignores scale, so the offset stays in metres and can later be
        // turned by the body's rotation alone.
        offsetToParentRigidbody = parentRigidbody->transform()->InverseTransformDirection(cacheTransform->position() -
                                                                                          parentRigidbody->position());
    }
}

void WheelController::OnDestroy() {
    raycastCommands.Dispose();
    raycastHits.Dispose();
}

void WheelController::FixedUpdate() {
    if (!parentRigidbody) {
        return;  // a wheel without its car carries nothing
    }
    fixedDeltaTime = engine::Time::fixedDeltaTime();
    const Quaternion bodyRotation = parentRigidbody->rotation();
    UpdateFrame(bodyRotation);
    DetectGround();
    UpdateSuspension();
    // The hanging weight pulls on the body only when the free spring has reached full length;
    // until then the wheel is still dropping.
    if (!isGrounded && suspension.springLength >= suspension.SpringMaxLength()) {
        parentRigidbody->AddForceAtPosition(Vector3(0.0f, -wheel.mass, 0.0f), rootPosition);
    }
    // Where the mount will be at the next step, so the rays of the frame in between look there.
    rootPosition = parentRigidbody->position() + parentRigidbody->velocity() * fixedDeltaTime +
                   bodyRotation * offsetToParentRigidbody;
    // Uses the spring length just computed, so readers between steps see the wheel where the
    // suspension put it. The next UpdateFrame replaces both positions with ones from the body's
    // actual pose.
    wheelPosition = rootPosition - wheelUp * suspension.springLength;
}

void WheelController::UpdateFrame(const Quaternion& bodyRotation) {
    const Quaternion up = upRotationOffset * bodyRotation;
    wheelForward = up * Vector3::forward();
    wheelUp = up * Vector3::up();
    wheelRight = bodyRotation * Vector3::right();
    rootPosition = parentRigidbody->position() + bodyRotation * offsetToParentRigidbody;
    wheelPosition = rootPosition - wheelUp * suspension.springLength;
}

void WheelController::DetectGround() {
    const float radius = wheel.radius;
    // The ray count can be changed after Awake sized the buffers, so it is capped by their length.
    // The default 25 gives (25 + 2) / 3 = 9 rays.
    const int rays = std::min(wheel.CastRayCount(), raycastCommands.length());
    engine::RaycastCommand* commands = raycastCommands.data();
    rayFan.SetRayCount(rays);
    const float rightLength = wheelRight.magnitude();
    for (int i = 0; i < rays; ++i) {
        const Vector3 d = rayFan.Direction(i, wheelForward, wheelRight, rightLength);
        // Each ray spans a whole diameter, from the rim opposite its direction through the centre
        // to the rim ahead. With a radius of 0.5, a hit at distance 0.5 lies at the centre and one
        // at 1.0 on the far rim.
        commands[i] = engine::RaycastCommand{wheelPosition - d * radius, d, 2.0f * radius, wheel.raycastLayerMask};
    }
    // Only the fan's rays: the arrays are sized for the wheel's full ray count.
    const auto used = static_cast<std::size_t>(rays);
    const std::span<engine::RaycastHit> hits = raycastHits.AsSpan().first(used);
    // Waits for the batch, because the loop below reads the hits at once.
    engine::RaycastCommand::ScheduleBatch(raycastCommands.AsSpan().first(used), hits, kRaysPerJob).Complete();

    float weightSum = 0.0f;
    Vector3 pointSum;
    Vector3 normalSum;
    bool grounded = false;
    for (const engine::RaycastHit& hit : hits) {
        if (!WheelGroundMath::IsUsableHit(hit.distance, hit.normal, wheelUp, radius)) {
            continue;
        }
        grounded = true;
        const float w = WheelGroundMath::HitWeight(hit.distance, radius);
        weightSum += w;
        normalSum += hit.normal * w;
        pointSum += hit.point * w;
    }
    // Without a usable hit the weight sum is 0, so the division is skipped and point and normal
    // become zero vectors.
    groundPoint = grounded ? pointSum / weightSum : Vector3::zero();
    groundNormal = grounded ? (normalSum / weightSum).normalized() : Vector3::zero();
    isGrounded = grounded;
}

void WheelController::UpdateSuspension() {
    suspensionForcePercent = 1.0f;
    if (isGrounded) {
        const float penetration =
            WheelGroundMath::RimPenetration(groundPoint, wheelPosition, wheelForward, wheelUp, wheel.radius);
        suspension.Compress(penetration, wheel.raycastSkinLength, suspensionForcePercent);
    } else {
        suspension.Recoil(fixedDeltaTime);
    }
    // Runs in the air too, so that the previous length keeps up and landing does not show the
    // whole fall of the wheel as one step's spring speed.
    suspension.UpdateForces(isGrounded, fixedDeltaTime);
    if (isGrounded) {
        ApplySuspensionForce();
    }
}

void WheelController::ApplySuspensionForce() {
    // Only the part along the wheel's up axis is kept, so the spring gives no sideways push. A
    // force of 4000 N on a normal tilted 60 degrees from that axis leaves 2000 N.
    const Vector3 force =
        Vector3::Project(groundNormal * suspension.currentSuspensionForce * suspensionForcePercent, wheelUp);
    // The override replaces the push on the body, so whoever sets it has to apply the force. The
    // mount is still this step's, as the prediction for the next step comes later.
    if (suspensionForceApplyOverride) {
        suspensionForceApplyOverride(rootPosition, force);
    } else {
        parentRigidbody->AddForceAtPosition(force, rootPosition);
    }
}

void WheelController::RegisterType() {
    // Ray buffers, axes and contact data have no key here; they are filled by Awake and the
    // physics steps.
    engine::TypeRegistry::Register<WheelController>("WheelController")
        .Field("parentRigidbody", &WheelController::parentRigidbody)
        .Field("wheel", &WheelController::wheel)
        .Field("suspension", &WheelController::suspension);
}

}  // namespace game

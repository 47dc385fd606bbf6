/*
 * Takes the body's x as the lane on attach and restores it every physics step, along with clearing
 * sideways velocity and yaw.
 */
#include "game/car/engine/CarFixedInRoadForwardPlane.h"

#include "engine/physics/Rigidbody.h"
#include "game/car/CarEntity.h"
#include "game/car/engine/AttitudeLimit.h"

namespace game {

void CarFixedInRoadForwardPlane::OnComponentAttach() {
    SpecificEntityComponentBase::OnComponentAttach();
    if (engine::Rigidbody* body = OwnerEntityType()->Rigidbody()) {
        fixedPositionX = body->position().x;
    }
}

void CarFixedInRoadForwardPlane::OnEntityFixedUpdate(float /*elapseSeconds*/, float /*realElapseSeconds*/) {
    engine::Rigidbody* body = OwnerEntityType()->Rigidbody();
    if (!body) {
        return;
    }
    const engine::Vector3 p = body->position();
    body->SetPosition(engine::Vector3(fixedPositionX, p.y, p.z));
    const engine::Vector3 v = body->velocity();
    // Restoring x alone would leave a sideways velocity that carries the car out of the lane again
    // in the next step.
    body->SetVelocity(engine::Vector3(0.0f, v.y, v.z));
    const engine::Vector3 w = body->angularVelocity();
    body->SetAngularVelocity(engine::Vector3(w.x, 0.0f, w.z));
    // Clearing the yaw rate stops further turning, but yaw already present has to be taken out of
    // the rotation itself.
    body->SetRotation(WithoutYaw(body->rotation()));
}

}  // namespace game

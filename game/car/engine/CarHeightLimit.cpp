/*
 * Checks the body's height each physics step and pushes the car while it is below zero.
 */
#include "game/car/engine/CarHeightLimit.h"

#include "engine/physics/Rigidbody.h"
#include "game/car/CarEntity.h"

namespace game {

void CarHeightLimit::OnEntityFixedUpdate(float /*elapseSeconds*/, float /*realElapseSeconds*/) {
    engine::Rigidbody* body = OwnerEntityType()->Rigidbody();
    if (body && body->position().y < 0.0f) {
        // The axis turns with the body, so a car lying on its roof is pushed upwards.
        const engine::Vector3 down = body->rotation() * engine::Vector3::down();
        body->AddForce(down * kVelocityChange, engine::ForceMode::VelocityChange);
    }
}

}  // namespace game

/*
 * Records the body's position on attach and, each physics step, writes its x and z back while
 * keeping the current height and vertical velocity.
 */
#include "game/car/engine/CarFixedAtStart.h"

#include "engine/physics/Rigidbody.h"
#include "game/car/CarEntity.h"

namespace game {

void CarFixedAtStart::OnComponentAttach() {
    SpecificEntityComponentBase::OnComponentAttach();
    if (engine::Rigidbody* body = OwnerEntityType()->Rigidbody()) {
        fixedPosition = body->position();
    }
}

void CarFixedAtStart::OnEntityFixedUpdate(float /*elapseSeconds*/, float /*realElapseSeconds*/) {
    engine::Rigidbody* body = OwnerEntityType()->Rigidbody();
    if (!body) {
        return;
    }
    body->SetPosition(engine::Vector3(fixedPosition.x, body->position().y, fixedPosition.z));
    body->SetVelocity(engine::Vector3(0.0f, body->velocity().y, 0.0f));
    const engine::Vector3 w = body->angularVelocity();
    // Only the turn about y is dropped; the x and z rates stay, so the car can still pitch and
    // roll.
    body->SetAngularVelocity(engine::Vector3(w.x, 0.0f, w.z));
}

}  // namespace game

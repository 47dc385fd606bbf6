/*
 * Overwrites the car's transform with an identity rotation and the stored position on each frame
 * update, and zeroes the body's velocity so that leftover motion does not carry the car off
 * between frames.
 */
#include "game/car/engine/CarFixInFinish.h"

#include "engine/physics/Rigidbody.h"
#include "engine/scene/Transform.h"
#include "game/car/CarEntity.h"

namespace game {

CarFixInFinish::CarFixInFinish(const engine::Vector3& lastPos) : carLastPos(lastPos) {}

void CarFixInFinish::OnEntityUpdate(float /*elapseSeconds*/, float /*realElapseSeconds*/) {
    CarEntity* car = OwnerEntityType();
    engine::Transform* transform = car->CachedTransform();
    transform->SetRotation(engine::Quaternion::identity());
    transform->SetPosition(carLastPos);
    if (engine::Rigidbody* body = car->Rigidbody()) {
        body->SetVelocity(engine::Vector3::zero());
    }
}

}  // namespace game

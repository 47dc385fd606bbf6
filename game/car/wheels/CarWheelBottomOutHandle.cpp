/*
 * Stops the body from moving into the ground at wheels whose spring has bottomed out, by editing
 * its velocity directly instead of adding a force.
 */
#include "game/car/wheels/CarWheelBottomOutHandle.h"

#include "engine/physics/Rigidbody.h"
#include "game/car/wheels/WheelController.h"

namespace game {

using engine::Vector3;

void CarWheelBottomOutHandle::OnEntityFixedUpdate(float /*elapseSeconds*/, float /*realElapseSeconds*/) {
    const CarEntity& car = *OwnerEntityType();
    bottomOutWheels.clear();
    for (const WheelController* wheel : car.AllWheelControllers()) {
        if (wheel && wheel->IsBottomOut()) {
            bottomOutWheels.push_back(wheel);
        }
    }
    engine::Rigidbody* body = car.Rigidbody();
    if (bottomOutWheels.empty() || !body) {
        return;
    }
    Vector3 normal = Vector3::up();
    for (std::size_t i = 0; i < bottomOutWheels.size(); ++i) {
        // Each further normal is averaged with the running result, so later wheels weigh more:
        // three wheels count 1/4, 1/4 and 1/2.
        normal = i == 0 ? bottomOutWheels[i]->GroundNormal() : (normal + bottomOutWheels[i]->GroundNormal()) * 0.5f;
    }
    normal.Normalize();
    const Vector3 velocity = body->velocity();
    // Motion away from the ground is kept. With the normal straight up, a velocity of (5, -2, 0)
    // becomes (5, 0, 0).
    if (Vector3::Dot(velocity, normal) < 0.0f) {
        body->SetVelocity(Vector3::ProjectOnPlane(velocity, normal));
    }
}

}  // namespace game

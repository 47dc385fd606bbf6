#include "game/car/wheels/CarGroundSurfaceDetector.h"

#include "engine/physics/Physics.h"
#include "engine/scene/Transform.h"
#include "game/car/CarEntity.h"
#include "game/car/wheels/WheelController.h"
#include "game/core/GameLayer.h"

namespace game {

void CarGroundSurfaceDetector::OnEntityFixedUpdate(float /*elapseSeconds*/, float /*realElapseSeconds*/) {
    // Seeded with world up, so that a car without wheels or hits still has a direction.
    engine::Vector3 normal = engine::Vector3::up();
    for (const WheelController* wheel : OwnerEntityType()->AllWheelControllers()) {
        if (!wheel) {
            continue;
        }
        engine::RaycastHit hit;
        if (engine::Physics::Raycast(wheel->transform()->position() + engine::Vector3::up() * kRayHeight,
                                     engine::Vector3::down(), hit, kRayLength, GameLayerMask::Road,
                                     engine::QueryTriggerInteraction::Ignore)) {
            normal += hit.normal;
        }
    }
    normal.Normalize();
    groundSurfaceForward = engine::Vector3::Cross(normal, engine::Vector3::left());
}

}  // namespace game

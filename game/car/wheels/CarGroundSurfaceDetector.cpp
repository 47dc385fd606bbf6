#include "game/car/wheels/CarGroundSurfaceDetector.h"

#include "engine/physics/Physics.h"
#include "engine/scene/Transform.h"
#include "game/car/CarEntity.h"
#include "game/car/wheels/WheelController.h"
#include "game/core/GameLayer.h"

namespace game {

void CarGroundSurfaceDetector::OnEntityFixedUpdate(float /*elapseSeconds*/, float /*realElapseSeconds*/) {
    // One ray down through each wheel, all cast together.
    rays.clear();
    for (const WheelController* wheel : OwnerEntityType()->AllWheelControllers()) {
        if (wheel) {
            rays.push_back(engine::RaycastCommand{wheel->transform()->position() + engine::Vector3::up() * kRayHeight,
                                                  engine::Vector3::down(), kRayLength, GameLayerMask::Road});
        }
    }
    hits.resize(rays.size());
    engine::Physics::Raycasts(rays, hits, engine::QueryTriggerInteraction::Ignore);
    // Seeded with world up, so that a car without wheels or hits still has a direction.
    engine::Vector3 normal = engine::Vector3::up();
    for (const engine::RaycastHit& hit : hits) {
        if (hit.collider()) {
            normal += hit.normal;
        }
    }
    normal.Normalize();
    groundSurfaceForward = engine::Vector3::Cross(normal, engine::Vector3::left());
}

}  // namespace game

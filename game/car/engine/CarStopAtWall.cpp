/*
 * Looks for a wall in the car's body volume each physics step and, on a hit, moves the body back
 * and clears its z velocity.
 */
#include "game/car/engine/CarStopAtWall.h"

#include <algorithm>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Transform.h"
#include "game/car/CarEntity.h"
#include "game/car/engine/BodyVolumeOverlap.h"
#include "game/core/GameLayer.h"

namespace game {

void CarStopAtWall::OnEntityFixedUpdate(float /*elapseSeconds*/, float /*realElapseSeconds*/) {
    CarEntity* car = OwnerEntityType();
    engine::Rigidbody* body = car->Rigidbody();
    const engine::Collider* wall = OverlapBodyVolume(car->BodyVolume(), GameLayerMask::Wall);
    if (!wall || !body) {
        return;
    }
    SharedBodyVolumeOverlaps::ForgetSharedOverlaps();
    const float wallFace = wall->bounds().min().z;
    // The volume is a unit cube in its local space, so z 0.5 is the middle of its front face.
    const float carFront = car->BodyVolume()->TransformPoint(engine::Vector3(0.0f, 0.0f, 0.5f)).z;
    // A front at 10.3 and a face at 10.0 move the body back by 0.3; the max keeps a front short of
    // the face from being pulled forward.
    body->SetPosition(body->position() + engine::Vector3::back() * std::max(0.0f, carFront - wallFace));
    engine::Vector3 v = body->velocity();
    v.z = 0.0f;
    body->SetVelocity(v);
}

}  // namespace game

/*
 * Turns the car a little each frame, 1.8 degrees for a 0.02 s frame; the step is multiplied on the
 * left, so a tilted car still turns about world up.
 */
#include "game/car/engine/CarRotate.h"

#include "engine/scene/Transform.h"
#include "game/car/CarEntity.h"

namespace game {

void CarRotate::OnEntityUpdate(float elapseSeconds, float /*realElapseSeconds*/) {
    engine::Transform* transform = OwnerEntityType()->CachedTransform();
    transform->SetRotation(engine::Quaternion::AngleAxis(kDegreesPerSecond * elapseSeconds, engine::Vector3::up()) *
                           transform->rotation());
}

}  // namespace game

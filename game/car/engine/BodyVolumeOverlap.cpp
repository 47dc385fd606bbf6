#include "game/car/engine/BodyVolumeOverlap.h"

#include <span>

#include "engine/physics/Physics.h"
#include "engine/scene/Transform.h"
#include "game/core/CommonUtility.h"

namespace game {

engine::Collider* OverlapBodyVolume(const engine::Transform* bodyVolume, int layerMask) {
    if (!bodyVolume) {
        return nullptr;
    }
    auto& results = CommonUtility::CacheOneColliderArray();
    const int count = engine::Physics::OverlapBoxNonAlloc(bodyVolume->position(), bodyVolume->lossyScale() * 0.5f,
                                                          std::span<engine::Collider*>(results), bodyVolume->rotation(),
                                                          layerMask, engine::QueryTriggerInteraction::Collide);
    return count > 0 ? results[0] : nullptr;
}

}  // namespace game

/*
 * Publishes the harvester's reel fields to the type registry on top of those of CarEntity.
 */
#include "game/car/HarvesterEntity.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace game {

void HarvesterEntity::RegisterType() {
    auto type = engine::TypeRegistry::Register<HarvesterEntity>("HarvesterEntity")
                    .Base<CarEntity>()
                    .Field("harvesterWheelRoot", &HarvesterEntity::harvesterWheelRoot)
                    .Field("harvesterWheelRotateSpeed", &HarvesterEntity::harvesterWheelRotateSpeed)
                    .Field("harvesterWheelVolume", &HarvesterEntity::harvesterWheelVolume);
    // Takes the registration returned by the chain above, so the effect slots join the same type
    // as the reel fields.
    effects::RegisterCarEffectSlots<HarvesterEntity>(type);
}

}  // namespace game

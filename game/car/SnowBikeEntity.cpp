/*
 * Describes the snow bike to the type registry in one chain: its base class, its track list, then
 * the effect slots that a shared helper adds to the same entry.
 */
#include "game/car/SnowBikeEntity.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace game {

void SnowBikeEntity::RegisterType() {
    auto type = engine::TypeRegistry::Register<SnowBikeEntity>("SnowBikeEntity")
                    .Base<CarEntity>()
                    .Field("trackRenderers", &SnowBikeEntity::trackRenderers);
    // Takes the entry built above, so the slots join the base and the track field.
    effects::RegisterCarEffectSlots<SnowBikeEntity>(type);
}

}  // namespace game

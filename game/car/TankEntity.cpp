/*
 * Enters the tank in the type registry with its base class and its track list, then lets the
 * shared helper add the effect slots to that entry.
 */
#include "game/car/TankEntity.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace game {

void TankEntity::RegisterType() {
    auto type = engine::TypeRegistry::Register<TankEntity>("TankEntity")
                    .Base<CarEntity>()
                    .Field("trackRenderers", &TankEntity::trackRenderers);
    effects::RegisterCarEffectSlots<TankEntity>(type);
}

}  // namespace game

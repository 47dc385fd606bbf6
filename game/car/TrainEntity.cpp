/*
 * Registers the locomotive type with CarEntity as its base, then has the shared helper add the
 * effect slots to the same entry.
 */
#include "game/car/TrainEntity.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace game {

void TrainEntity::RegisterType() {
    auto type = engine::TypeRegistry::Register<TrainEntity>("TrainEntity").Base<CarEntity>();
    effects::RegisterCarEffectSlots<TrainEntity>(type);
}

}  // namespace game

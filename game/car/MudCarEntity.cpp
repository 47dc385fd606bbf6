/*
 * Registers the mud car with CarEntity as its base and adds the effect slots; it has no registered
 * fields of its own.
 */
#include "game/car/MudCarEntity.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace game {

void MudCarEntity::RegisterType() {
    auto type = engine::TypeRegistry::Register<MudCarEntity>("MudCarEntity").Base<CarEntity>();
    effects::RegisterCarEffectSlots<MudCarEntity>(type);
}

}  // namespace game

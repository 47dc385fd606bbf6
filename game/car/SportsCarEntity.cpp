/*
 * Registers the sports car type with CarEntity as its base, then passes the same entry to the
 * shared helper that adds its effect slots.
 */
#include "game/car/SportsCarEntity.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace game {

void SportsCarEntity::RegisterType() {
    auto type = engine::TypeRegistry::Register<SportsCarEntity>("SportsCarEntity").Base<CarEntity>();
    effects::RegisterCarEffectSlots<SportsCarEntity>(type);
}

}  // namespace game

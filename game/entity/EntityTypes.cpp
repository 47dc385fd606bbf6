/*
 * Binds each component class of the entity layer to the string name under which the type registry
 * knows it, one call per class.
 */
#include "game/entity/EntityTypes.h"

#include "engine/assets/TypeRegistry.h"
#include "game/entity/CustomEntityComponent.h"
#include "game/entity/GameEntity.h"
#include "game/entity/GameEntityLogic.h"

namespace game {

void RegisterEntityTypes() {
    engine::TypeRegistry::Register<GameEntity>("GameEntity");
    engine::TypeRegistry::Register<GameEntityLogic>("GameEntityLogic");
    engine::TypeRegistry::Register<CustomEntityComponent>("CustomEntityComponent");
}

}  // namespace game

/*
 * Forwards static entity calls to the EntitySystem singleton, which is looked up afresh in each
 * call, so a missing system turns the call into a no-op or a -1 result.
 */
#include "game/entity/EntityUtility.h"

#include <utility>

#include "game/entity/EntitySystem.h"
#include "game/entity/GameEntityLogic.h"

namespace game {

int EntityUtility::ShowEntity(const std::string& entityAssetPath, const std::string& groupName,
                              std::function<void(GameEntityLogic*)> onShowComplete) {
    EntitySystem* system = EntitySystem::Get();
    return system ? system->ShowEntity(entityAssetPath, groupName, std::move(onShowComplete)) : -1;
}

engine::Task<GameEntityLogic*> EntityUtility::ShowEntityAsync(const std::string& entityAssetPath,
                                                              const std::string& groupName,
                                                              std::function<void(GameEntityLogic*)> onComplete) {
    // The explicit template argument picks the header's template and not this overload, which
    // would otherwise call itself.
    return ShowEntityAsync<GameEntityLogic>(entityAssetPath, groupName, std::move(onComplete));
}

void EntityUtility::HideEntity(int entityId) {
    if (EntitySystem* system = EntitySystem::Get()) {
        system->HideEntity(entityId);
    }
}

void EntityUtility::HideEntity(GameEntityLogic* entity) {
    if (EntitySystem* system = EntitySystem::Get()) {
        system->HideEntity(entity);
    }
}

void EntityUtility::TryStopEntityLoading(int id) {
    EntitySystem* system = EntitySystem::Get();
    // HideEntity(id) would also hide an entity that is already on show, so the loading check
    // confines this call to shows still in flight.
    if (system && system->IsEntityLoading(id)) {
        system->HideEntity(id);
    }
}

bool EntityUtility::HasEntitySystem() {
    return EntitySystem::Get() != nullptr;
}

}  // namespace game

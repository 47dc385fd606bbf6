/*
 * Turns an instantiated object into an entity shell placed under its group.
 */
#include "game/entity/CustomEntityHelper.h"

#include "engine/scene/GameObject.h"
#include "framework/entity/EntityGroup.h"
#include "game/entity/GameEntity.h"

namespace game {

framework::Entity* CustomEntityHelper::CreateEntity(engine::GameObject* entityInstance, framework::EntityGroup& group,
                                                    const framework::ShowEntityInfo& /*showInfo*/) {
    if (!entityInstance) {
        return nullptr;
    }
    entityInstance->transform()->SetParent(group.GroupTransform(), true);
    // Looking for an existing shell first means an instance that comes through here again keeps
    // its one GameEntity instead of gaining a second.
    GameEntity* entity = entityInstance->GetComponent<GameEntity>();
    return entity ? entity : entityInstance->AddComponent<GameEntity>();
}

}  // namespace game

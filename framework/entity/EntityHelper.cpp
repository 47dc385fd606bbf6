/*
 * Turns a loaded prefab into a scene object, finds or adds its Entity shell under a group's
 * transform, and later destroys the object and releases the asset.
 */
#include "framework/entity/EntityHelper.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Prefab.h"
#include "engine/scene/GameObject.h"
#include "framework/entity/Entity.h"
#include "framework/entity/EntityGroup.h"

namespace framework {

void EntityHelper::ReleaseEntity(engine::Asset* entityAsset, engine::GameObject* entityInstance) {
    engine::Destroy(entityInstance);
    engine::AssetDatabase::Release(entityAsset);
}

engine::GameObject* DefaultEntityHelper::InstantiateEntity(engine::Asset& entityAsset) {
    // The pointer form of the cast gives null for another asset type instead of throwing.
    auto* prefab = dynamic_cast<engine::Prefab*>(&entityAsset);
    return prefab ? engine::Instantiate(*prefab) : nullptr;
}

Entity* DefaultEntityHelper::CreateEntity(engine::GameObject* entityInstance, EntityGroup& group,
                                          const ShowEntityInfo& /*showInfo*/) {
    if (!entityInstance) {
        return nullptr;
    }
    entityInstance->transform()->SetParent(group.GroupTransform(), true);
    // An instance that already carries an Entity keeps it, so no second shell is added.
    Entity* entity = entityInstance->GetComponent<Entity>();
    return entity ? entity : entityInstance->AddComponent<Entity>();
}

}  // namespace framework

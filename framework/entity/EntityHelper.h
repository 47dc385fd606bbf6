#pragma once

namespace engine {
class Asset;
class GameObject;
}  // namespace engine

namespace framework {

class Entity;
class EntityGroup;
class ShowEntityInfo;

// How the entity manager makes and frees entity instances; the game plugs in its own.
class EntityHelper {
public:
    virtual ~EntityHelper() = default;

    // A new instance of a loaded entity template; nullptr when the asset is not one.
    virtual engine::GameObject* InstantiateEntity(engine::Asset& entityAsset) = 0;
    // The shell of `entityInstance`, which is parented under the group's transform; nullptr when
    // the instance cannot be an entity.
    virtual Entity* CreateEntity(engine::GameObject* entityInstance, EntityGroup& group,
                                 const ShowEntityInfo& showInfo) = 0;
    // Frees an instance the group's pool lets go, and gives back the template reference it held.
    virtual void ReleaseEntity(engine::Asset* entityAsset, engine::GameObject* entityInstance);
};

// Instantiates object templates (Prefab assets) and gives every instance a plain Entity shell.
class DefaultEntityHelper : public EntityHelper {
public:
    engine::GameObject* InstantiateEntity(engine::Asset& entityAsset) override;
    Entity* CreateEntity(engine::GameObject* entityInstance, EntityGroup& group,
                         const ShowEntityInfo& showInfo) override;
};

}  // namespace framework

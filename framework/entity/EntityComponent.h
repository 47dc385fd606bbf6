#pragma once

#include <any>
#include <memory>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "framework/core/FrameworkComponents.h"

namespace engine {
class Asset;
class GameObject;
}  // namespace engine

namespace framework {

class Entity;
class EntityGroup;
class EntityHelper;
class EntityLogic;
class EventComponent;
class HideEntityCompleteEventArgs;
class ResourceComponent;
class ShowEntityFailureEventArgs;
class ShowEntityInfo;
class ShowEntitySuccessEventArgs;

// The framework's entity manager, a behaviour on the framework object. Entities are shown into named
// groups from object templates loaded through the ResourceComponent (a later frame) or taken at once
// from the group's pool of hidden instances; every frame the manager recycles what was hidden and
// updates the shown entities' logic. Show success and failure and hide completion are announced on
// the framework event bus (EntityEvents.h).
//
// Hiding an entity whose template is still loading cancels the show: when the template arrives its
// instance goes into the group's pool unshown, and no success is announced.
class EntityComponent : public engine::Behaviour {
public:
    EntityComponent();
    ~EntityComponent() override;

    int ExecutionOrder() const override;

    EntityHelper* GetEntityHelper() const { return helper.get(); }
    void SetEntityHelper(std::unique_ptr<EntityHelper> entityHelper);

    int EntityGroupCount() const { return static_cast<int>(groups.size()); }
    bool HasEntityGroup(const std::string& groupName) const { return GetEntityGroup(groupName) != nullptr; }
    EntityGroup* GetEntityGroup(const std::string& groupName) const;
    std::vector<EntityGroup*> GetAllEntityGroups() const;
    // Adds a group with its own transform under the manager; false when the name is taken.
    // Seconds for the interval and the expire time.
    bool AddEntityGroup(const std::string& groupName, float instanceAutoReleaseInterval, int instanceCapacity,
                        float instanceExpireTime, int instancePriority);

    int EntityCount() const { return static_cast<int>(entityInfos.size()); }
    bool HasEntity(int entityId) const { return entityInfos.contains(entityId); }
    bool HasEntity(const std::string& assetName) const { return GetEntity(assetName) != nullptr; }
    // The shown (or being shown) entity, or nullptr.
    Entity* GetEntity(int entityId) const;
    Entity* GetEntity(const std::string& assetName) const;
    std::vector<Entity*> GetAllLoadedEntities() const;
    std::vector<int> GetAllLoadingEntityIds() const;
    bool IsLoadingEntity(int entityId) const { return entitiesBeingLoaded.contains(entityId); }
    bool IsValidEntity(const Entity* entity) const;

    // Shows entity `entityId` from the template at `assetName` (a full asset path) in the group.
    // `logicType` names the logic to add when the template carries none (nullptr: the template's).
    // `priority` is the load priority. Raises GameFrameworkException without a helper, for an id
    // shown or loading, an empty asset name or an unknown group.
    void ShowEntity(int entityId, const std::type_info* logicType, const std::string& assetName,
                    const std::string& groupName, int priority = 0, std::any userData = {});
    // Hides a shown entity, or cancels a loading one. Raises GameFrameworkException for an id that
    // is neither.
    void HideEntity(int entityId, std::any userData = {});
    void HideEntity(Entity* entity, std::any userData = {});
    void HideAllLoadedEntities(std::any userData = {});
    void HideAllLoadingEntities();

protected:
    void Update() override;
    void OnDestroy() override;

    // Announce on the bus; the defaults queue the event (delivered at the bus's next update).
    virtual void OnShowEntitySuccess(ShowEntitySuccessEventArgs* e);
    virtual void OnShowEntityFailure(ShowEntityFailureEventArgs* e);
    virtual void OnHideEntityComplete(HideEntityCompleteEventArgs* e);
    static EventComponent* Bus();

private:
    enum class EntityStatus { WillInit, Inited, WillShow, Showed, WillHide, Hidden };
    struct EntityInfo {
        Entity* entity = nullptr;
        EntityStatus status = EntityStatus::WillInit;
    };

    void OnLoadSuccess(const std::string& assetName, engine::Asset* asset, float duration, ShowEntityInfo* info);
    void OnLoadFailure(const std::string& assetName, const std::string& errorMessage, ShowEntityInfo* info);
    void InternalShowEntity(const std::string& assetName, engine::GameObject* instance, bool isNewInstance,
                            float duration, ShowEntityInfo* info);
    void InternalHideEntity(int entityId, bool isShutdown, const std::any& userData);
    void FailShow(int entityId, const std::string& assetName, const std::string& errorMessage, ShowEntityInfo* info);
    void ReleaseInstance(engine::Asset* asset, engine::GameObject* instance);
    void Shutdown();

    std::unique_ptr<EntityHelper> helper;
    std::vector<std::unique_ptr<EntityGroup>> groups;
    std::unordered_map<int, EntityInfo> entityInfos;
    std::unordered_map<int, int> entitiesBeingLoaded;  // entity id -> serial id of its load
    // Serial id -> record of every load not yet arrived, cancelled ones included.
    std::unordered_map<int, ShowEntityInfo*> pendingLoads;
    std::vector<Entity*> recycleQueue;
    std::vector<Entity*> recycleScratch;
    std::vector<Entity*> updateScratch;
    int serial = 0;
    bool isShutdown = false;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);  // seen by pending load callbacks
    FrameworkComponentRegistration registration;
};

}  // namespace framework

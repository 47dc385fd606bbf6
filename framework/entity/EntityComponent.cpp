/*
 * Shows and hides entities by id. ShowEntity takes a pooled instance from the group or starts an
 * asset load whose callback arrives at OnLoadSuccess; both ways meet in InternalShowEntity. Hiding
 * removes the entity from entityInfos and queues it, and the next Update gives its instance back
 * to the group. Each load has a serial number that tells a current request from a cancelled one.
 * ShowEntityInfo objects are pooled, so every path that ends a request must release its info
 * exactly once.
 */
#include "framework/entity/EntityComponent.h"

#include <fmt/format.h>

#include <exception>
#include <utility>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "framework/core/ExecutionOrder.h"
#include "framework/core/GameFrameworkException.h"
#include "framework/entity/Entity.h"
#include "framework/entity/EntityEvents.h"
#include "framework/entity/EntityGroup.h"
#include "framework/entity/EntityHelper.h"
#include "framework/entity/ShowEntityInfo.h"
#include "framework/events/EventComponent.h"
#include "framework/pool/ReferencePool.h"
#include "framework/resource/ResourceComponent.h"

namespace framework {

// A second entity manager fails here, because the registration throws when its kind is already
// taken.
EntityComponent::EntityComponent()
    : helper(std::make_unique<DefaultEntityHelper>()),
      registration(FrameworkComponentKind::Entity, static_cast<void*>(this)) {}

EntityComponent::~EntityComponent() {
    // Entities and instances may already be freed here (children go first); only forget the loads.
    *alive = false;
    // Shutdown empties this table too, so after a normal OnDestroy nothing is left here and no
    // info is released twice.
    for (auto& [serialId, info] : pendingLoads) {
        ReferencePool::Release(info);
    }
    pendingLoads.clear();
}

int EntityComponent::ExecutionOrder() const {
    return framework::ExecutionOrder::EntityManager;
}

// The change also reaches instances that already exist, since groups release them through
// ReleaseInstance, which reads the helper at the time of the call. With a null helper ShowEntity
// throws.
void EntityComponent::SetEntityHelper(std::unique_ptr<EntityHelper> entityHelper) {
    helper = std::move(entityHelper);
}

EntityGroup* EntityComponent::GetEntityGroup(const std::string& groupName) const {
    for (const auto& group : groups) {
        if (group->Name() == groupName) {
            return group.get();
        }
    }
    return nullptr;
}

std::vector<EntityGroup*> EntityComponent::GetAllEntityGroups() const {
    std::vector<EntityGroup*> result;
    for (const auto& group : groups) {
        result.push_back(group.get());
    }
    return result;
}

bool EntityComponent::AddEntityGroup(const std::string& groupName, float instanceAutoReleaseInterval,
                                     int instanceCapacity, float instanceExpireTime, int instancePriority) {
    // A name already in use leaves the existing group and its settings as they are.
    if (HasEntityGroup(groupName)) {
        return false;
    }
    engine::GameObject* root = engine::GameObject::Create("Entity Group - " + groupName, gameObject()->scene());
    root->transform()->SetParent(transform(), false);
    groups.push_back(std::make_unique<EntityGroup>(
        groupName, instanceAutoReleaseInterval, instanceCapacity, instanceExpireTime, instancePriority,
        root->transform(),
        [this](engine::Asset* asset, engine::GameObject* instance) { ReleaseInstance(asset, instance); }));
    return true;
}

Entity* EntityComponent::GetEntity(int entityId) const {
    auto it = entityInfos.find(entityId);
    return it == entityInfos.end() ? nullptr : it->second.entity;
}

// Groups are searched in the order they were added, and the first match wins.
Entity* EntityComponent::GetEntity(const std::string& assetName) const {
    for (const auto& group : groups) {
        if (Entity* entity = group->GetEntity(assetName)) {
            return entity;
        }
    }
    return nullptr;
}

std::vector<Entity*> EntityComponent::GetAllLoadedEntities() const {
    std::vector<Entity*> result;
    for (const auto& group : groups) {
        result.insert(result.end(), group->GetAllEntities().begin(), group->GetAllEntities().end());
    }
    return result;
}

std::vector<int> EntityComponent::GetAllLoadingEntityIds() const {
    std::vector<int> ids;
    for (const auto& [entityId, serialId] : entitiesBeingLoaded) {
        ids.push_back(entityId);
    }
    return ids;
}

// The pointer must still refer to an existing entity, as its id is read. Comparing the pointers
// then rejects a shell whose id has passed to another entity.
bool EntityComponent::IsValidEntity(const Entity* entity) const {
    if (!entity) {
        return false;
    }
    auto it = entityInfos.find(entity->Id());
    return it != entityInfos.end() && it->second.entity == entity;
}

// A pooled instance is shown before this returns; otherwise the entity appears when its load
// finishes. Misuse is reported by throwing, but a failed load or a failed show is reported through
// the failure event. The priority is ignored.
void EntityComponent::ShowEntity(int entityId, const std::type_info* logicType, const std::string& assetName,
                                 const std::string& groupName, int /*priority*/, std::any userData) {
    if (!helper) {
        throw GameFrameworkException("You must set entity helper first.");
    }
    if (assetName.empty()) {
        throw GameFrameworkException("Entity asset name is invalid.");
    }
    if (HasEntity(entityId)) {
        throw GameFrameworkException(fmt::format("Entity id '{0}' is already exist.", entityId));
    }
    if (IsLoadingEntity(entityId)) {
        throw GameFrameworkException(fmt::format("Entity '{0}' is already being loaded.", entityId));
    }
    EntityGroup* group = GetEntityGroup(groupName);
    if (!group) {
        throw GameFrameworkException(fmt::format("Entity group '{0}' is not exist.", groupName));
    }
    bool isNewInstance = false;
    if (engine::GameObject* instance = group->SpawnInstance(assetName, isNewInstance)) {
        // No load is involved, so the info has serial 0 and is not entered in pendingLoads.
        ShowEntityInfo* info = ShowEntityInfo::Create(0, entityId, group, logicType, std::move(userData));
        InternalShowEntity(assetName, instance, isNewInstance, 0.0f, info);
        return;
    }
    // Looked up only when the pool has nothing to offer, so pooled instances can be shown without
    // a resource manager.
    auto* resource = FrameworkComponents::Find<ResourceComponent>(FrameworkComponentKind::Resource);
    if (!resource) {
        throw GameFrameworkException("You must set resource manager first.");
    }
    const int serialId = ++serial;
    ShowEntityInfo* info = ShowEntityInfo::Create(serialId, entityId, group, logicType, std::move(userData));
    // This table says which load an id is waiting for; pendingLoads keeps every unfinished info,
    // cancelled or not, so that it can be released at shutdown. Both are filled before LoadAsset,
    // so a callback finds them however early it runs.
    entitiesBeingLoaded[entityId] = serialId;
    pendingLoads[serialId] = info;
    LoadAssetCallbacks callbacks;
    // The callback holds its own copy of `alive`, which it can read after the manager is gone. In
    // that case the info has already been released and must not be touched; only the asset is left
    // to give back.
    callbacks.success = [this, alive = alive, info](const std::string& name, engine::Asset* asset, float duration,
                                                    const std::any&) {
        if (!*alive) {
            engine::AssetDatabase::Release(asset);
            return;
        }
        OnLoadSuccess(name, asset, duration, info);
    };
    callbacks.failure = [this, alive = alive, info](const std::string& name, LoadResourceStatus,
                                                    const std::string& errorMessage, const std::any&) {
        if (*alive) {
            OnLoadFailure(name, errorMessage, info);
        }
    };
    resource->LoadAsset(assetName, std::move(callbacks));
}

void EntityComponent::HideEntity(int entityId, std::any userData) {
    if (IsLoadingEntity(entityId)) {
        // The load goes on; its instance waits in the pool (see OnLoadSuccess).
        entitiesBeingLoaded.erase(entityId);
        return;
    }
    if (!HasEntity(entityId)) {
        throw GameFrameworkException(fmt::format("Can not find entity '{0}'.", entityId));
    }
    InternalHideEntity(entityId, false, userData);
}

void EntityComponent::HideEntity(Entity* entity, std::any userData) {
    if (!entity) {
        throw GameFrameworkException("Entity is invalid.");
    }
    HideEntity(entity->Id(), std::move(userData));
}

void EntityComponent::HideAllLoadedEntities(std::any userData) {
    // The ids are copied because hiding erases from entityInfos, and the OnHide hooks may change
    // it further.
    std::vector<int> ids;
    for (const auto& [entityId, info] : entityInfos) {
        ids.push_back(entityId);
    }
    for (int entityId : ids) {
        // An earlier OnHide in this loop may already have hidden this one.
        if (HasEntity(entityId)) {
            InternalHideEntity(entityId, false, userData);
        }
    }
}

void EntityComponent::HideAllLoadingEntities() {
    // As in HideEntity, the loads themselves go on, and their instances end up in the pool.
    entitiesBeingLoaded.clear();
}

// Recycling comes first, so instances hidden since the last update are back in their groups before
// the groups update. The entities tick last.
void EntityComponent::Update() {
    const float elapse = engine::Time::deltaTime();
    const float realElapse = engine::Time::unscaledDeltaTime();
    // Taken whole first: recycling may queue more for the next frame. The buffers trade places, so
    // neither is allocated again.
    recycleScratch.swap(recycleQueue);
    for (Entity* entity : recycleScratch) {
        EntityGroup* group = entity->Group();
        engine::GameObject* instance = entity->gameObject();
        // OnRecycle comes before UnspawnInstance, so the old life is finished and the id cleared
        // before the instance can be handed out again.
        entity->OnRecycle();
        if (group) {
            group->UnspawnInstance(instance);
        }
    }
    // Left empty, so that the next swap gives recycleQueue an empty buffer.
    recycleScratch.clear();
    for (const auto& group : groups) {
        group->Update(elapse, realElapse);
    }
    // A snapshot: logic may show or hide entities while it updates.
    updateScratch.clear();
    for (const auto& group : groups) {
        updateScratch.insert(updateScratch.end(), group->GetAllEntities().begin(), group->GetAllEntities().end());
    }
    for (Entity* entity : updateScratch) {
        // An entity hidden earlier in this loop is no longer in the map and is skipped. One shown
        // during the loop is missing from the snapshot and gets its first OnUpdate in the next
        // frame.
        auto it = entityInfos.find(entity->Id());
        if (it != entityInfos.end() && it->second.entity == entity && it->second.status == EntityStatus::Showed) {
            entity->OnUpdate(elapse, realElapse);
        }
    }
}

void EntityComponent::OnDestroy() {
    Shutdown();
}

// The three event hooks work alike: the arguments go to the bus or, without an event manager,
// straight back to the reference pool. Either way the caller must not use `e` afterwards.
void EntityComponent::OnShowEntitySuccess(ShowEntitySuccessEventArgs* e) {
    if (EventComponent* bus = Bus()) {
        bus->Fire(this, e);
    } else {
        ReferencePool::Release(e);
    }
}

void EntityComponent::OnShowEntityFailure(ShowEntityFailureEventArgs* e) {
    if (EventComponent* bus = Bus()) {
        bus->Fire(this, e);
    } else {
        ReferencePool::Release(e);
    }
}

void EntityComponent::OnHideEntityComplete(HideEntityCompleteEventArgs* e) {
    if (EventComponent* bus = Bus()) {
        bus->Fire(this, e);
    } else {
        ReferencePool::Release(e);
    }
}

// Looked up for each event, not stored, so an event manager that has unregistered is not called.
EventComponent* EntityComponent::Bus() {
    return FrameworkComponents::Find<EventComponent>(FrameworkComponentKind::Event);
}

void EntityComponent::OnLoadSuccess(const std::string& assetName, engine::Asset* asset, float duration,
                                    ShowEntityInfo* info) {
    // From here this function owns the info, and each path below releases it or passes it on.
    pendingLoads.erase(info->SerialId());
    auto loading = entitiesBeingLoaded.find(info->EntityId());
    // The serial catches an id that was hidden and shown again while loading. Say id 7 starts load
    // 1, is hidden, and starts load 2: when load 1 arrives the table says 2, so it counts as
    // cancelled and its instance is pooled, while load 2 shows the entity.
    const bool cancelled = loading == entitiesBeingLoaded.end() || loading->second != info->SerialId();
    if (!cancelled) {
        entitiesBeingLoaded.erase(loading);
    }
    engine::GameObject* instance = nullptr;
    // Used when the helper returns no instance without throwing; an exception replaces it with its
    // own text.
    std::string error = "Entity asset '" + assetName + "' is not an entity template.";
    try {
        instance = helper ? helper->InstantiateEntity(*asset) : nullptr;
    } catch (const std::exception& e) {
        error = e.what();
    }
    if (!instance) {
        // Without an instance nothing goes to the group, so the asset is given back here. A
        // cancelled load fails silently, since nobody waits for its event.
        engine::AssetDatabase::Release(asset);
        if (cancelled) {
            ReferencePool::Release(info);
        } else {
            FailShow(info->EntityId(), assetName, error, info);
        }
        return;
    }
    EntityGroup* group = info->Group();
    if (cancelled) {
        // Nobody waits for it any more: it joins the pool unshown, ready for the next show.
        instance->transform()->SetParent(group->GroupTransform(), true);
        instance->SetActive(false);
        ReferencePool::Release(info);
        group->RegisterInstance(assetName, asset, instance, false);
        return;
    }
    // Registered before the show, because a failing show calls DropInstance for it on the group.
    group->RegisterInstance(assetName, asset, instance, true);
    InternalShowEntity(assetName, instance, true, duration, info);
}

void EntityComponent::OnLoadFailure(const std::string& assetName, const std::string& errorMessage,
                                    ShowEntityInfo* info) {
    pendingLoads.erase(info->SerialId());
    auto loading = entitiesBeingLoaded.find(info->EntityId());
    // A cancelled load that fails sends no event; only its info is left to release.
    if (loading == entitiesBeingLoaded.end() || loading->second != info->SerialId()) {
        ReferencePool::Release(info);
        return;
    }
    entitiesBeingLoaded.erase(loading);
    const std::string message =
        fmt::format("Load entity failure, asset name '{0}', error message '{1}'.", assetName, errorMessage);
    FailShow(info->EntityId(), assetName, message, info);
}

// Takes over the info and releases it on success and on failure. The status goes from WillInit
// through Inited and WillShow to Showed, and only Showed entities get OnUpdate.
void EntityComponent::InternalShowEntity(const std::string& assetName, engine::GameObject* instance, bool isNewInstance,
                                         float duration, ShowEntityInfo* info) {
    const int entityId = info->EntityId();
    EntityGroup* group = info->Group();
    Entity* entity = nullptr;
    try {
        entity = helper->CreateEntity(instance, *group, *info);
        if (!entity) {
            throw GameFrameworkException("Can not create entity in entity helper.");
        }
        // Entered before OnInit, so the logic can already find its own entity by id.
        entityInfos[entityId] = EntityInfo{entity, EntityStatus::WillInit};
        entity->OnInit(entityId, assetName, group, isNewInstance, *info);
        group->MarkInitialised(instance);
        entityInfos[entityId].status = EntityStatus::Inited;
        group->AddEntity(entity);
        entityInfos[entityId].status = EntityStatus::WillShow;
        entity->OnShow(info->UserData());
        // Looked up again because OnShow may have hidden this entity, or even given its id to
        // another; neither may be marked as Showed.
        if (auto it = entityInfos.find(entityId); it != entityInfos.end() && it->second.entity == entity) {
            it->second.status = EntityStatus::Showed;
        }
    } catch (const std::exception& e) {
        engine::Debug::LogException(e);
        // The id is free again before the failure is reported, so a listener may ask for the same
        // id once more.
        entityInfos.erase(entityId);
        // Null when the helper failed before there was an entity to remove.
        if (entity) {
            group->RemoveEntity(entity);
        }
        group->DropInstance(instance);
        FailShow(entityId, assetName, e.what(), info);
        return;
    }
    // The event is filled before the info is released, as its type and user data come from there.
    auto* success = ShowEntitySuccessEventArgs::Create(info->EntityLogicType(), entity, duration, info->UserData());
    ReferencePool::Release(info);
    OnShowEntitySuccess(success);
}

void EntityComponent::InternalHideEntity(int entityId, bool shutdown, const std::any& userData) {
    auto it = entityInfos.find(entityId);
    if (it == entityInfos.end() || it->second.status == EntityStatus::WillHide) {
        return;  // already on its way out
    }
    Entity* entity = it->second.entity;
    // Set before OnHide, so a logic that hides its own entity from that hook returns at the check
    // above instead of recursing.
    it->second.status = EntityStatus::WillHide;
    entity->OnHide(shutdown, userData);
    // Erased by id, not through `it`, because OnHide may have changed the map in the meantime.
    entityInfos.erase(entityId);
    EntityGroup* group = entity->Group();
    if (group) {
        group->RemoveEntity(entity);
    }
    // Only queued: the shell keeps its id and asset name until the next Update, which is why the
    // event below can still read the name.
    recycleQueue.push_back(entity);
    // At shutdown the entities get their OnHide, but no events are sent.
    if (!shutdown) {
        OnHideEntityComplete(HideEntityCompleteEventArgs::Create(entityId, entity->EntityAssetName(), group, userData));
    }
}

void EntityComponent::FailShow(int entityId, const std::string& assetName, const std::string& errorMessage,
                               ShowEntityInfo* info) {
    // Needs an info with a group, which ShowEntity makes sure of. All values are read before the
    // release that follows.
    auto* failure = ShowEntityFailureEventArgs::Create(entityId, info->EntityLogicType(), assetName,
                                                       info->Group()->Name(), errorMessage, info->UserData());
    ReferencePool::Release(info);
    OnShowEntityFailure(failure);
}

void EntityComponent::ReleaseInstance(engine::Asset* asset, engine::GameObject* instance) {
    if (helper) {
        helper->ReleaseEntity(asset, instance);
    } else {
        // Without a helper the instance goes first and then the reference to the asset it was made
        // from.
        engine::Destroy(instance);
        engine::AssetDatabase::Release(asset);
    }
}

// Runs its steps once, however often it is called. Loads still under way are cut off first, then
// the shown entities are hidden, and the groups release their instances last, after the OnHide
// hooks have run.
void EntityComponent::Shutdown() {
    if (isShutdown) {
        return;
    }
    isShutdown = true;
    *alive = false;
    std::vector<int> ids;
    for (const auto& [entityId, info] : entityInfos) {
        ids.push_back(entityId);
    }
    for (int entityId : ids) {
        InternalHideEntity(entityId, true, {});
    }
    // This drops the entities just hidden as well, so they get no OnRecycle.
    recycleQueue.clear();
    entitiesBeingLoaded.clear();
    for (auto& [serialId, info] : pendingLoads) {
        ReferencePool::Release(info);
    }
    pendingLoads.clear();
    for (const auto& group : groups) {
        group->ReleaseAll();
    }
}

}  // namespace framework

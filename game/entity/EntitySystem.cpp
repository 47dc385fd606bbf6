/*
 * Turns the framework's event-based entity showing into per-request callbacks. ShowEntity puts the
 * caller's function in a pooled record, files it in pendingShows under a new id and sends the
 * record's pointer along as user data. The success or failure event brings the pointer back, and
 * TakePending accepts it only while the map still holds it, so a cancelled request ends without a
 * callback. OnCreated has to subscribe before a show finishes, or its event goes unheard.
 */
#include "game/entity/EntitySystem.h"

#include <any>
#include <exception>
#include <utility>

#include "framework/entity/Entity.h"
#include "framework/entity/EntityComponent.h"
#include "framework/entity/EntityEvents.h"
#include "framework/events/EventComponent.h"
#include "game/core/AssetPathUtility.h"
#include "game/core/Framework.h"
#include "game/core/Log.h"
#include "game/entity/GameEntityLogic.h"

namespace game {

EntitySystem::ShowEntityCallbacks* EntitySystem::ShowEntityCallbacks::Create() {
    return framework::ReferencePool::Acquire<ShowEntityCallbacks>();
}

// Dropping the functions also frees whatever they captured, which an idle record in the pool would
// otherwise keep alive.
void EntitySystem::ShowEntityCallbacks::Clear() {
    entityId = -1;
    onShowComplete = nullptr;
    onShowFailure = nullptr;
}

// Returns the id to hide or query the entity with, or -1 without a manager, in which case the
// callback is never called.
int EntitySystem::ShowEntity(const std::string& entityAssetPath, const std::string& groupName,
                             std::function<void(GameEntityLogic*)> onShowComplete) {
    framework::EntityComponent* manager = Framework::EntityComponent();
    if (!manager) {
        Log::Error("EntitySystem: no entity manager to show " + entityAssetPath);
        return -1;
    }
    ShowEntityCallbacks* callbacks = ShowEntityCallbacks::Create();
    callbacks->onShowComplete = std::move(onShowComplete);
    const int id = ++entityId;
    // Stored before the request: a pooled instance is shown (and the record returned) inside it.
    callbacks->entityId = id;
    pendingShows[id] = callbacks;
    // The std::any holds exactly a ShowEntityCallbacks*; TakePending casts to that same type, so
    // the two must change together.
    manager->ShowEntity(id, nullptr, AssetPathUtility::GetEntityAssetPath(entityAssetPath), groupName, 1,
                        std::any(callbacks));
    return id;
}

bool EntitySystem::IsEntityLoading(int id) const {
    framework::EntityComponent* manager = Framework::EntityComponent();
    return manager && manager->IsLoadingEntity(id);
}

void EntitySystem::HideEntity(GameEntityLogic* entityLogic) {
    framework::EntityComponent* manager = Framework::EntityComponent();
    if (entityLogic && manager) {
        manager->HideEntity(entityLogic->GetEntity());
    }
}

// Ids of zero or less are ignored, so the -1 from a failed ShowEntity can be passed in directly.
void EntitySystem::HideEntity(int id) {
    framework::EntityComponent* manager = Framework::EntityComponent();
    if (id <= 0 || !manager) {
        return;
    }
    // A show still loading loses its record before the manager is told, so the caller's callback
    // does not run for it.
    if (manager->IsLoadingEntity(id)) {
        ForgetPendingShow(id);
    }
    manager->HideEntity(id);
}

// Unsubscribes first so that no event can reach a system whose records are gone. Exceptions are
// caught because one leaving a destructor would terminate the program.
EntitySystem::~EntitySystem() {
    try {
        Unsubscribe();
        for (auto& [id, callbacks] : pendingShows) {
            framework::ReferencePool::Release(callbacks);
        }
    } catch (const std::exception& e) {
        Log::Error(e.what());  // a pool already reset: nothing left to give back
    }
}

// Without a bus, subscribed keeps its value, and Unsubscribe then has nothing to undo.
void EntitySystem::OnCreated() {
    if (framework::EventComponent* bus = Framework::EventComponent()) {
        bus->Subscribe(framework::ShowEntitySuccessEventArgs::EventId, this, &EntitySystem::OnShowEntitySuccess);
        bus->Subscribe(framework::ShowEntityFailureEventArgs::EventId, this, &EntitySystem::OnShowEntityFailure);
        subscribed = true;
    }
}

void EntitySystem::OnDisable() {
    SystemOf<EntitySystem>::OnDisable();
    Unsubscribe();
}

// Clearing the flag makes repeat calls harmless: OnDisable and the destructor both come through
// here.
void EntitySystem::Unsubscribe() {
    framework::EventComponent* bus = Framework::EventComponent();
    if (subscribed && bus) {
        bus->Unsubscribe(framework::ShowEntitySuccessEventArgs::EventId, this, &EntitySystem::OnShowEntitySuccess);
        bus->Unsubscribe(framework::ShowEntityFailureEventArgs::EventId, this, &EntitySystem::OnShowEntityFailure);
    }
    subscribed = false;
}

EntitySystem::ShowEntityCallbacks* EntitySystem::TakePending(const std::any& userData) {
    // The pointer form of any_cast yields nullptr for a foreign type instead of throwing, so shows
    // requested by other code are skipped.
    ShowEntityCallbacks* const* record = std::any_cast<ShowEntityCallbacks*>(&userData);
    if (!record) {
        return nullptr;
    }
    auto it = pendingShows.find((*record)->entityId);
    // The id alone is not proof of ownership: two systems could both have issued id 1, so the
    // stored pointer must match too.
    if (it == pendingShows.end() || it->second != *record) {
        return nullptr;  // another system's, or a cancelled show's
    }
    // From here the caller owns the record and must release it. The erase leaves record valid,
    // since it points into userData and not into the map.
    pendingShows.erase(it);
    return *record;
}

// Gives the record back without running either of its functions; an unknown id does nothing.
void EntitySystem::ForgetPendingShow(int id) {
    if (auto it = pendingShows.find(id); it != pendingShows.end()) {
        framework::ReferencePool::Release(it->second);
        pendingShows.erase(it);
    }
}

void EntitySystem::OnShowEntitySuccess(void* /*sender*/, framework::ShowEntitySuccessEventArgs& e) {
    ShowEntityCallbacks* record = TakePending(e.UserData());
    if (!record) {
        return;
    }
    // The function is moved out and the record released before the call, so the callback can show
    // or hide entities without this record still being in use.
    std::function<void(GameEntityLogic*)> onShowComplete = std::move(record->onShowComplete);
    framework::ReferencePool::Release(record);
    if (onShowComplete) {
        framework::Entity* entity = e.GetEntity();
        // The callback receives nullptr when there is no entity or its logic is not a
        // GameEntityLogic, so callers must check.
        onShowComplete(entity ? dynamic_cast<GameEntityLogic*>(entity->Logic()) : nullptr);
    }
}

void EntitySystem::OnShowEntityFailure(void* /*sender*/, framework::ShowEntityFailureEventArgs& e) {
    ShowEntityCallbacks* record = TakePending(e.UserData());
    if (!record) {
        return;
    }
    // Same order as on success: take the function, return the record, then call.
    std::function<void()> onShowFailure = std::move(record->onShowFailure);
    framework::ReferencePool::Release(record);
    if (onShowFailure) {
        onShowFailure();
    }
}

}  // namespace game

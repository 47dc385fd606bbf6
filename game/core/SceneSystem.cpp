/*
 * Carries callers' callbacks through the scene loader and back. A load puts its callbacks in a
 * pooled record and passes the record's pointer as the request's user data; the bus events bring
 * that pointer back, and the matching handler takes the callback out, returns the record to the
 * pool and makes the call. The record thus belongs to the request until its success or failure
 * event. Handlers are subscribed in OnCreated, and without them no callback runs.
 */
#include "game/core/SceneSystem.h"

#include <any>
#include <exception>
#include <memory>
#include <utility>

#include "engine/tasks/Awaitables.h"
#include "framework/events/EventComponent.h"
#include "framework/scene/SceneComponent.h"
#include "framework/scene/SceneEvents.h"
#include "game/core/AssetPathUtility.h"
#include "game/core/Framework.h"
#include "game/core/Log.h"

namespace game {
namespace {

// The type in the any must match Record* exactly. Events with no user data, or with data of
// another type, give nullptr, and the handlers then ignore them.
template <class Record, class Event>
Record* RecordOf(const Event& e) {
    Record* const* record = std::any_cast<Record*>(&e.UserData());
    return record ? *record : nullptr;
}

}  // namespace

SceneSystem::LoadSceneCallbacks* SceneSystem::LoadSceneCallbacks::Create() {
    return framework::ReferencePool::Acquire<LoadSceneCallbacks>();
}

// Dropping the functions also frees what they capture, so nothing from one request stays in the
// record for the next.
void SceneSystem::LoadSceneCallbacks::Clear() {
    onLoadComplete = nullptr;
    onLoadFailure = nullptr;
    onLoadUpdate = nullptr;
}

SceneSystem::UnloadSceneCallbacks* SceneSystem::UnloadSceneCallbacks::Create() {
    return framework::ReferencePool::Acquire<UnloadSceneCallbacks>();
}

void SceneSystem::UnloadSceneCallbacks::Clear() {
    onUnloadSuccess = nullptr;
    onUnloadFailed = nullptr;
}

void SceneSystem::LoadScene(const std::string& sceneName, std::function<void()> onLoadComplete,
                            std::function<void(float)> onLoadUpdate) {
    framework::SceneComponent* loader = Framework::SceneComponent();
    // Checked before a record is acquired, so no record leaves the pool without a request to bring
    // it back. The callbacks are dropped uncalled.
    if (!loader) {
        Log::Error("SceneSystem: no scene loader to load " + sceneName);
        return;
    }
    LoadSceneCallbacks* callbacks = LoadSceneCallbacks::Create();
    // onLoadFailure stays empty here, so a failed load recycles the record without telling the
    // caller.
    callbacks->onLoadComplete = std::move(onLoadComplete);
    callbacks->onLoadUpdate = std::move(onLoadUpdate);
    loader->LoadScene(AssetPathUtility::GetSceneAssetPath(sceneName), 0, std::any(callbacks));
}

void SceneSystem::UnloadScene(const std::string& sceneName, std::function<void()> onComplete) {
    framework::SceneComponent* loader = Framework::SceneComponent();
    if (!loader) {
        Log::Error("SceneSystem: no scene loader to unload " + sceneName);
        return;
    }
    const std::string path = AssetPathUtility::GetSceneAssetPath(sceneName);
    // No record is needed when nobody waits; the unload events then carry no user data and the
    // handlers pass over them.
    if (!onComplete) {
        loader->UnloadScene(path);
        return;
    }
    UnloadSceneCallbacks* callbacks = UnloadSceneCallbacks::Create();
    callbacks->onUnloadSuccess = std::move(onComplete);
    loader->UnloadScene(path, std::any(callbacks));
}

engine::Task<void> SceneSystem::UnloadSceneAsync(std::string sceneName) {
    // Shared by the callback and this coroutine, so the flag outlives whichever of them goes
    // first. It stays false, and the task keeps waiting, when the unload fails or there is no
    // loader.
    auto unloaded = std::make_shared<bool>(false);
    UnloadScene(sceneName, [unloaded] { *unloaded = true; });
    // A named awaiter: GCC 12 destroys a lambda temporary inside a co_await expression twice.
    auto wait = engine::WaitUntil([unloaded] { return *unloaded; });
    co_await wait;
}

void SceneSystem::OnCreated() {
    framework::EventComponent* bus = Framework::EventComponent();
    if (!bus) {
        return;
    }
    bus->Subscribe(framework::LoadSceneSuccessEventArgs::EventId, this, &SceneSystem::OnLoadSceneSuccess);
    bus->Subscribe(framework::LoadSceneUpdateEventArgs::EventId, this, &SceneSystem::OnLoadSceneUpdate);
    bus->Subscribe(framework::LoadSceneFailureEventArgs::EventId, this, &SceneSystem::OnLoadSceneFailure);
    bus->Subscribe(framework::UnloadSceneSuccessEventArgs::EventId, this, &SceneSystem::OnUnloadSceneSuccess);
    bus->Subscribe(framework::UnloadSceneFailureEventArgs::EventId, this, &SceneSystem::OnUnloadSceneFailure);
    // Set after all five subscriptions; without a bus it stays false and Unsubscribe has nothing
    // to undo.
    subscribed = true;
}

SceneSystem::~SceneSystem() {
    // An exception leaving a destructor would end the program, so it is caught and logged here.
    try {
        Unsubscribe();
    } catch (const std::exception& e) {
        Log::Error(e.what());  // the bus already shut down
    }
}

void SceneSystem::OnDisable() {
    SystemOf<SceneSystem>::OnDisable();
    Unsubscribe();
}

// Runs from both OnDisable and the destructor; the flag turns the second call into a no-op. The
// list below must mirror the one in OnCreated.
void SceneSystem::Unsubscribe() {
    framework::EventComponent* bus = Framework::EventComponent();
    if (!subscribed || !bus) {
        subscribed = false;
        return;
    }
    // Cleared before the calls, so if one throws, the destructor does not try them again.
    subscribed = false;
    bus->Unsubscribe(framework::LoadSceneSuccessEventArgs::EventId, this, &SceneSystem::OnLoadSceneSuccess);
    bus->Unsubscribe(framework::LoadSceneUpdateEventArgs::EventId, this, &SceneSystem::OnLoadSceneUpdate);
    bus->Unsubscribe(framework::LoadSceneFailureEventArgs::EventId, this, &SceneSystem::OnLoadSceneFailure);
    bus->Unsubscribe(framework::UnloadSceneSuccessEventArgs::EventId, this, &SceneSystem::OnUnloadSceneSuccess);
    bus->Unsubscribe(framework::UnloadSceneFailureEventArgs::EventId, this, &SceneSystem::OnUnloadSceneFailure);
}

void SceneSystem::OnLoadSceneSuccess(void* /*sender*/, framework::LoadSceneSuccessEventArgs& e) {
    if (auto* callbacks = RecordOf<LoadSceneCallbacks>(e)) {
        // The callback is moved out before the release because the record may be cleared or reused
        // from then on. Calling it last also lets it start another load, which can take the same
        // record from the pool.
        std::function<void()> onLoadComplete = std::move(callbacks->onLoadComplete);
        framework::ReferencePool::Release(callbacks);
        if (onLoadComplete) {
            onLoadComplete();
        }
    }
}

void SceneSystem::OnLoadSceneUpdate(void* /*sender*/, framework::LoadSceneUpdateEventArgs& e) {
    auto* callbacks = RecordOf<LoadSceneCallbacks>(e);
    // Progress can be reported many times per load, so the callback is called in place and the
    // record kept; the success or failure handler releases it.
    if (callbacks && callbacks->onLoadUpdate) {
        callbacks->onLoadUpdate(e.Progress());
    }
}

// Ends the record's life on the failure path, in the same order as on success.
void SceneSystem::OnLoadSceneFailure(void* /*sender*/, framework::LoadSceneFailureEventArgs& e) {
    if (auto* callbacks = RecordOf<LoadSceneCallbacks>(e)) {
        std::function<void()> onLoadFailure = std::move(callbacks->onLoadFailure);
        framework::ReferencePool::Release(callbacks);
        if (onLoadFailure) {
            onLoadFailure();
        }
    }
}

void SceneSystem::OnUnloadSceneSuccess(void* /*sender*/, framework::UnloadSceneSuccessEventArgs& e) {
    if (auto* callbacks = RecordOf<UnloadSceneCallbacks>(e)) {
        std::function<void()> onUnloadSuccess = std::move(callbacks->onUnloadSuccess);
        framework::ReferencePool::Release(callbacks);
        if (onUnloadSuccess) {
            onUnloadSuccess();
        }
    }
}

// UnloadScene sets no onUnloadFailed, so for its requests this just returns the record to the
// pool.
void SceneSystem::OnUnloadSceneFailure(void* /*sender*/, framework::UnloadSceneFailureEventArgs& e) {
    if (auto* callbacks = RecordOf<UnloadSceneCallbacks>(e)) {
        std::function<void()> onUnloadFailed = std::move(callbacks->onUnloadFailed);
        framework::ReferencePool::Release(callbacks);
        if (onUnloadFailed) {
            onUnloadFailed();
        }
    }
}

}  // namespace game

/*
 * Loads and unloads scenes by asset name in steps spread over frames, and reports through events.
 * LoadScene and UnloadScene only check and queue; Update does the work. A load passes through
 * Requested, WaitingForAsset, AssetLoaded and Ready, with the database callback making the move to
 * AssetLoaded, and Build then turns it into an entry in `loaded`. That entry keeps the scene
 * asset's reference until StepUnloads or the destructor gives it back.
 */
#include "framework/scene/SceneComponent.h"

#include <algorithm>

#include "engine/assets/Prefab.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/scene/Scene.h"
#include "framework/core/ExecutionOrder.h"
#include "framework/core/GameFrameworkException.h"
#include "framework/events/EventComponent.h"
#include "framework/pool/ReferencePool.h"
#include "framework/scene/SceneEvents.h"

namespace framework {

namespace {

// Reported once the asset is in but the scene is not yet built, so a successful load reports 0,
// 0.9 and then 1.
constexpr float kAssetLoadedProgress = 0.9f;

}  // namespace

SceneComponent::SceneComponent() : registration(FrameworkComponentKind::Scene, static_cast<void*>(this)) {}

SceneComponent::~SceneComponent() {
    // Pending callbacks would reach a freed loader; held scene assets go back to the database. The
    // engine scenes stay: whoever destroys the loader also owns what it built.
    for (Loading& load : loading) {
        engine::AssetDatabase::CancelLoad(load.request);
        engine::AssetDatabase::Release(load.asset);
    }
    for (Loaded& scene : loaded) {
        engine::AssetDatabase::Release(scene.asset);
    }
}

int SceneComponent::ExecutionOrder() const {
    return framework::ExecutionOrder::Default;
}

// The three checks refuse a name that is already queued, loading or loaded. The clock starts here,
// so the duration in the success event includes time spent queued.
void SceneComponent::LoadScene(const std::string& sceneAssetName, int priority, std::any userData) {
    if (SceneIsUnloading(sceneAssetName)) {
        throw GameFrameworkException("Scene asset '" + sceneAssetName + "' is being unloaded.");
    }
    if (SceneIsLoading(sceneAssetName)) {
        throw GameFrameworkException("Scene asset '" + sceneAssetName + "' is being loaded.");
    }
    if (SceneIsLoaded(sceneAssetName)) {
        throw GameFrameworkException("Scene asset '" + sceneAssetName + "' is already loaded.");
    }
    Loading load;
    load.name = sceneAssetName;
    load.priority = priority;
    load.userData = std::move(userData);
    load.startTime = engine::Time::realtimeSinceStartup();
    loading.push_back(std::move(load));
}

void SceneComponent::RequestAsset(Loading& load) {
    // Copied because the callbacks run later, when this entry may have moved or gone; they look it
    // up again by name.
    const std::string sceneAssetName = load.name;
    load.stage = Stage::WaitingForAsset;
    load.request = engine::AssetDatabase::LoadAsync(
        sceneAssetName,
        [this, sceneAssetName](engine::Asset& asset) {
            Loading* waiting = FindLoading(sceneAssetName);
            auto* scene = engine::AssetAs<engine::SceneAsset>(&asset);
            if (waiting && scene) {
                waiting->asset = scene;
                waiting->stage = Stage::AssetLoaded;
                return;
            }
            // Reached when the load is gone or the asset is of another kind; either way nothing
            // keeps the reference. Only a load still listed gets a failure event.
            engine::AssetDatabase::Release(&asset);
            if (waiting) {
                std::any userData = std::move(waiting->userData);
                std::erase_if(loading, [&](const Loading& l) { return l.name == sceneAssetName; });
                engine::Debug::LogError("Scene \"" + sceneAssetName + "\" failed to load: not a scene asset");
                Fire(LoadSceneFailureEventArgs::Create(sceneAssetName, "not a scene asset", std::move(userData)));
            }
        },
        [this, sceneAssetName](const std::string&, const std::string& reason) {
            Loading* waiting = FindLoading(sceneAssetName);
            if (!waiting) {
                return;
            }
            std::any userData = std::move(waiting->userData);
            std::erase_if(loading, [&](const Loading& l) { return l.name == sceneAssetName; });
            Fire(LoadSceneFailureEventArgs::Create(sceneAssetName, reason, std::move(userData)));
        });
}

void SceneComponent::UnloadScene(const std::string& sceneAssetName, std::any userData) {
    if (SceneIsUnloading(sceneAssetName)) {
        throw GameFrameworkException("Scene asset '" + sceneAssetName + "' is being unloaded.");
    }
    if (SceneIsLoading(sceneAssetName)) {
        throw GameFrameworkException("Scene asset '" + sceneAssetName + "' is being loaded.");
    }
    if (!SceneIsLoaded(sceneAssetName)) {
        throw GameFrameworkException("Scene asset '" + sceneAssetName + "' is not loaded yet.");
    }
    // The scene stays in `loaded` until StepUnloads runs, so until then SceneIsLoaded and
    // SceneIsUnloading are both true for it.
    unloading.push_back({sceneAssetName, std::move(userData)});
}

bool SceneComponent::SceneIsLoaded(std::string_view sceneAssetName) const {
    return std::any_of(loaded.begin(), loaded.end(), [&](const Loaded& l) { return l.name == sceneAssetName; });
}

bool SceneComponent::SceneIsLoading(std::string_view sceneAssetName) const {
    return FindLoading(sceneAssetName) != nullptr;
}

bool SceneComponent::SceneIsUnloading(std::string_view sceneAssetName) const {
    return std::any_of(unloading.begin(), unloading.end(),
                       [&](const Unloading& u) { return u.name == sceneAssetName; });
}

std::vector<std::string> SceneComponent::LoadedSceneAssetNames() const {
    std::vector<std::string> names;
    for (const Loaded& l : loaded) {
        names.push_back(l.name);
    }
    return names;
}

// A loading entry gives its own progress; otherwise a loaded scene gives 1 and an unknown name 0.
// During Build the name is in neither list, so it reads 0.
float SceneComponent::LoadProgress(std::string_view sceneAssetName) const {
    if (const Loading* load = FindLoading(sceneAssetName)) {
        return load->progress;
    }
    return SceneIsLoaded(sceneAssetName) ? 1.0f : 0.0f;
}

engine::Scene* SceneComponent::GetScene(std::string_view sceneAssetName) const {
    for (const Loaded& l : loaded) {
        if (l.name == sceneAssetName) {
            return SceneWithHandle(l.sceneHandle);
        }
    }
    return nullptr;
}

void SceneComponent::Update() {
    // Unloads go first: with A queued to unload and B Ready, A is gone before B is built in the
    // same Update.
    StepUnloads();
    StepLoads();
}

void SceneComponent::StepUnloads() {
    // The queue is taken whole, so an unload requested while this loop runs waits for the next
    // Update. The names taken no longer count as unloading.
    auto requests = std::move(unloading);
    unloading.clear();
    for (Unloading& request : requests) {
        auto it = std::find_if(loaded.begin(), loaded.end(), [&](const Loaded& l) { return l.name == request.name; });
        if (it == loaded.end()) {
            continue;
        }
        // Looked up before the erase, which invalidates `it`. The entry goes before the engine
        // unload, so code run by that unload already sees the scene as not loaded.
        engine::Scene* scene = SceneWithHandle(it->sceneHandle);
        engine::AssetDatabase::Release(it->asset);
        loaded.erase(it);
        if (!scene) {
            // Someone unloaded the engine scene behind the loader's back.
            Fire(UnloadSceneFailureEventArgs::Create(request.name, std::move(request.userData)));
            continue;
        }
        engine::SceneManager::UnloadScene(scene);
        Fire(UnloadSceneSuccessEventArgs::Create(request.name, std::move(request.userData)));
    }
}

// Moves each load at most one stage per call, highest priority first. Priorities 0, 5, 5 in
// request order run as second, third, first, because the stable sort keeps ties in order.
void SceneComponent::StepLoads() {
    // Work on names: building a scene wakes its behaviours, which may start or fail other loads.
    std::vector<Loading*> order;
    for (Loading& load : loading) {
        order.push_back(&load);
    }
    std::stable_sort(order.begin(), order.end(),
                     [](const Loading* a, const Loading* b) { return a->priority > b->priority; });
    std::vector<std::string> names;
    for (const Loading* load : order) {
        names.push_back(load->name);
    }
    for (const std::string& name : names) {
        Loading* load = FindLoading(name);
        if (!load) {
            continue;
        }
        switch (load->stage) {
            case Stage::Requested:
                ReportProgress(*load, 0.0f);
                RequestAsset(*load);
                break;
            case Stage::WaitingForAsset:
                break;
            case Stage::AssetLoaded: {
                const auto& dependencies = load->asset->dependencies();
                const int total = static_cast<int>(dependencies.size());
                for (int i = 0; i < total; ++i) {
                    // Sent in one burst and counted from 1: three dependencies give 1 of 3, 2 of 3
                    // and 3 of 3.
                    Fire(LoadSceneDependencyAssetEventArgs::Create(
                        name, dependencies[static_cast<std::size_t>(i)]->path(), i + 1, total, load->userData));
                }
                // Building waits for the next Update, so the 0.9 report comes before the work of
                // instantiating.
                load->stage = Stage::Ready;
                ReportProgress(*load, kAssetLoadedProgress);
                break;
            }
            case Stage::Ready:
                Build(*load);
                break;
        }
    }
}

void SceneComponent::Build(Loading& load) {
    // The entry leaves `loading` before the scene is built, since behaviours waking in it may
    // start loads and change that list under `load`.
    const Loading* slot = &load;
    Loading taken = std::move(load);
    // Matched by address because the move may have emptied the name.
    std::erase_if(loading, [slot](const Loading& l) { return &l == slot; });
    engine::Scene* scene = nullptr;
    try {
        scene = engine::InstantiateScene(*taken.asset);
    } catch (const std::exception& e) {
        // No `loaded` entry will exist to hold the reference, so a failed build gives it back
        // here.
        engine::AssetDatabase::Release(taken.asset);
        engine::Debug::LogError("Scene \"" + taken.name + "\" failed to build: " + e.what());
        Fire(LoadSceneFailureEventArgs::Create(taken.name, e.what(), std::move(taken.userData)));
        return;
    }
    // The asset reference passes to this entry, which is added before the events are fired so that
    // SceneIsLoaded is already true.
    loaded.push_back({taken.name, taken.asset, scene->handle()});
    const auto duration = static_cast<float>(engine::Time::realtimeSinceStartup() - taken.startTime);
    // This event copies userData and the success event then moves it, so the two cannot swap
    // places as written.
    Fire(LoadSceneUpdateEventArgs::Create(taken.name, 1.0f, taken.userData));
    Fire(LoadSceneSuccessEventArgs::Create(taken.name, duration, std::move(taken.userData)));
}

void SceneComponent::ReportProgress(Loading& load, float progress) {
    load.progress = progress;
    Fire(LoadSceneUpdateEventArgs::Create(load.name, progress, load.userData));
}

// Takes a pooled event object. Without an event component it is released at once, or it would stay
// counted as in use.
void SceneComponent::Fire(BaseEventArgs* e) {
    if (auto* bus = FrameworkComponents::Find<EventComponent>(FrameworkComponentKind::Event)) {
        bus->Fire(this, e);
    } else {
        ReferencePool::Release(e);  // nobody could hear it
    }
}

SceneComponent::Loading* SceneComponent::FindLoading(std::string_view name) {
    auto it = std::find_if(loading.begin(), loading.end(), [&](const Loading& l) { return l.name == name; });
    return it == loading.end() ? nullptr : &*it;
}

const SceneComponent::Loading* SceneComponent::FindLoading(std::string_view name) const {
    auto it = std::find_if(loading.begin(), loading.end(), [&](const Loading& l) { return l.name == name; });
    return it == loading.end() ? nullptr : &*it;
}

// Handles are resolved on each use, so a scene the engine has already unloaded gives null instead
// of a stale pointer.
engine::Scene* SceneComponent::SceneWithHandle(int handle) {
    for (int i = 0; i < engine::SceneManager::sceneCount(); ++i) {
        engine::Scene* scene = engine::SceneManager::GetSceneAt(i);
        if (scene->handle() == handle) {
            return scene;
        }
    }
    return nullptr;
}

}  // namespace framework

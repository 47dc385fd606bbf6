/*
 * Passes asset requests on to engine::AssetDatabase and reports results through the caller's
 * callbacks. `pending` holds the ids of loads whose callbacks have not run yet; both outcomes
 * remove the id, and the destructor cancels what is left. InitResources works apart from this,
 * through a main-loop hook that checks the shared `alive` flag because it can outlive the
 * component. LoadAsset does not wait for it.
 */
#include "framework/resource/ResourceComponent.h"

#include <filesystem>
#include <memory>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/MainLoop.h"
#include "engine/core/Time.h"
#include "framework/core/ExecutionOrder.h"

namespace framework {

ResourceComponent::ResourceComponent()
    : editorResourceMode(engine::Application::isEditor()),
      registration(FrameworkComponentKind::Resource, static_cast<void*>(this)) {}

ResourceComponent::~ResourceComponent() {
    *alive = false;
    // Loads still pending would call back into a freed loader; their callbacks are dropped.
    for (auto id : pending) {
        engine::AssetDatabase::CancelLoad(id);
    }
}

int ResourceComponent::ExecutionOrder() const {
    return framework::ExecutionOrder::Default;
}

void ResourceComponent::InitResources(std::function<void()> onComplete) {
    const std::filesystem::path root = engine::AssetDatabase::contentRoot();
    std::error_code error;
    // The error_code overload returns false for a path that cannot be examined, so it is logged as
    // missing instead of throwing.
    if (!std::filesystem::is_directory(root, error)) {
        engine::Debug::LogError("Resources cannot initialise: content root \"" + root.string() + "\" does not exist");
        return;
    }
    // One frame later, as a real initialisation would finish; a zero-cost hook that removes itself.
    auto hook = std::make_shared<engine::MainLoop::HookId>(0);
    // Guards against the hook running in the frame that added it: requested in frame 10, it
    // completes once the count reads 11.
    const std::int64_t requestFrame = engine::Time::frameCount();
    *hook = engine::MainLoop::AddHook(engine::LoopStage::Update, -1000,
                                      [this, hook, requestFrame, onComplete, alive = alive]() {
                                          // Tested before any member is touched: the captured copy
                                          // of `alive` keeps the flag readable after `this` is
                                          // gone.
                                          if (!*alive) {
                                              engine::MainLoop::RemoveHook(*hook);
                                              return;
                                          }
                                          if (engine::Time::frameCount() <= requestFrame) {
                                              return;
                                          }
                                          // Removed before the callback, so completion is reported
                                          // once; `initialized` is already true when the callback
                                          // runs.
                                          engine::MainLoop::RemoveHook(*hook);
                                          initialized = true;
                                          if (onComplete) {
                                              onComplete();
                                          }
                                      });
}

void ResourceComponent::LoadAsset(const std::string& assetName, const std::type_info* /*assetType*/,
                                  LoadAssetCallbacks callbacks, std::any userData) {
    const double start = engine::Time::realtimeSinceStartup();
    // The callbacks need the id that LoadAsync has yet to return, so they share a cell that is
    // filled in afterwards. This relies on them running after LoadAsync returns.
    auto id = std::make_shared<engine::AssetDatabase::RequestId>(0);
    *id = engine::AssetDatabase::LoadAsync(
        assetName,
        [this, id, assetName, callbacks, userData, start](engine::Asset& asset) {
            pending.erase(*id);
            // With no success callback nobody receives the reference, so it goes straight back.
            if (!callbacks.success) {
                engine::AssetDatabase::Release(&asset);
                return;
            }
            const auto duration = static_cast<float>(engine::Time::realtimeSinceStartup() - start);
            callbacks.success(assetName, &asset, duration, userData);
        },
        [this, id, callbacks, userData](const std::string& path, const std::string& reason) {
            pending.erase(*id);
            if (callbacks.failure) {
                const LoadResourceStatus status =
                    HasAsset(path) ? LoadResourceStatus::AssetError : LoadResourceStatus::NotExist;
                callbacks.failure(path, status, reason, userData);
            }
        });
    pending.insert(*id);
}

void ResourceComponent::UnloadAsset(engine::Asset* asset) {
    engine::AssetDatabase::Release(asset);
}

bool ResourceComponent::HasAsset(const std::string& assetName) const {
    try {
        return engine::AssetDatabase::Exists(assetName);
    } catch (const engine::AssetPathError&) {
        // An unusable path counts as absent, which also makes LoadAsset report NotExist for it.
        return false;
    }
}

}  // namespace framework

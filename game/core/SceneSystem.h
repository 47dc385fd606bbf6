#pragma once

#include <functional>
#include <string>

#include "engine/tasks/Task.h"
#include "framework/pool/ReferencePool.h"
#include "game/core/SystemBase.h"

namespace framework {
class LoadSceneFailureEventArgs;
class LoadSceneSuccessEventArgs;
class LoadSceneUpdateEventArgs;
class UnloadSceneFailureEventArgs;
class UnloadSceneSuccessEventArgs;
}  // namespace framework

namespace game {

// Loads and unloads scenes (relative names, through the game variant) with the framework scene
// loader, turning its bus events back into the callers' callbacks. A failed load never calls back.
class SceneSystem final : public SystemOf<SceneSystem> {
public:
    struct LoadSceneCallbacks final : framework::IReference {
        std::function<void()> onLoadComplete;
        std::function<void()> onLoadFailure;
        std::function<void(float)> onLoadUpdate;

        static LoadSceneCallbacks* Create();
        void Clear() override;
    };
    struct UnloadSceneCallbacks final : framework::IReference {
        std::function<void()> onUnloadSuccess;
        std::function<void()> onUnloadFailed;

        static UnloadSceneCallbacks* Create();
        void Clear() override;
    };

    // Loads GetSceneAssetPath(sceneName) with priority 0; progress values go to `onLoadUpdate`.
    void LoadScene(const std::string& sceneName, std::function<void()> onLoadComplete,
                   std::function<void(float)> onLoadUpdate = {});
    // With `onComplete` it is called once the scene has unloaded; without, a plain unload.
    void UnloadScene(const std::string& sceneName, std::function<void()> onComplete = {});
    // Completes once the scene has unloaded (checked once per frame).
    engine::Task<void> UnloadSceneAsync(std::string sceneName);

    ~SceneSystem() override;

protected:
    void OnCreated() override;
    void OnDisable() override;

private:
    void OnLoadSceneSuccess(void* sender, framework::LoadSceneSuccessEventArgs& e);
    void OnLoadSceneUpdate(void* sender, framework::LoadSceneUpdateEventArgs& e);
    void OnLoadSceneFailure(void* sender, framework::LoadSceneFailureEventArgs& e);
    void OnUnloadSceneSuccess(void* sender, framework::UnloadSceneSuccessEventArgs& e);
    void OnUnloadSceneFailure(void* sender, framework::UnloadSceneFailureEventArgs& e);
    void Unsubscribe();

    bool subscribed = false;
};

}  // namespace game

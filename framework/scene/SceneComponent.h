#pragma once

#include <any>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/scene/Behaviour.h"
#include "framework/core/FrameworkComponents.h"

namespace engine {
class Scene;
class SceneAsset;
}  // namespace engine

namespace framework {

class BaseEventArgs;

// The framework's scene loader, a behaviour on the framework object. Scenes are named by their full
// asset path ("Assets/Game/Scene/Level1.scene") and load additively into their own engine::Scene.
// Events go to the framework event bus (framework/scene/SceneEvents.h), in this order for a load:
//   frame 1 (the request's next frame): update, progress 0
//   frame 2: one dependency event per asset the scene refers to, then update, progress 0.9
//   frame 3: the roots are built and woken; update, progress 1; success
// A load that fails (missing or malformed scene, logged once by the asset database) fires the
// failure event and nothing else. An unload happens at the next Update and fires unload success,
// or unload failure when the scene is no longer there.
class SceneComponent : public engine::Behaviour {
public:
    SceneComponent();
    ~SceneComponent() override;

    int ExecutionOrder() const override;

    // Throws GameFrameworkException when the scene is loaded, loading or unloading already.
    // Among loads ready in the same frame, a higher priority is built first.
    void LoadScene(const std::string& sceneAssetName, int priority = 0, std::any userData = {});
    // Throws GameFrameworkException when the scene is not loaded (or is still loading, or already
    // unloading).
    void UnloadScene(const std::string& sceneAssetName, std::any userData = {});

    bool SceneIsLoaded(std::string_view sceneAssetName) const;
    bool SceneIsLoading(std::string_view sceneAssetName) const;
    bool SceneIsUnloading(std::string_view sceneAssetName) const;
    std::vector<std::string> LoadedSceneAssetNames() const;
    // Last reported progress of a loading scene (0..1); 1 for a loaded scene, 0 otherwise.
    float LoadProgress(std::string_view sceneAssetName) const;
    // The engine scene of a loaded scene asset, or nullptr.
    engine::Scene* GetScene(std::string_view sceneAssetName) const;

protected:
    void Update() override;

private:
    enum class Stage { Requested, WaitingForAsset, AssetLoaded, Ready };
    struct Loading {
        std::string name;
        int priority = 0;
        std::any userData;
        double startTime = 0.0;
        engine::AssetDatabase::RequestId request = 0;
        engine::SceneAsset* asset = nullptr;
        Stage stage = Stage::Requested;
        float progress = 0.0f;
    };
    struct Loaded {
        std::string name;
        engine::SceneAsset* asset = nullptr;
        int sceneHandle = 0;
    };
    struct Unloading {
        std::string name;
        std::any userData;
    };

    void StepLoads();
    void RequestAsset(Loading& load);
    void StepUnloads();
    void Build(Loading& load);
    void ReportProgress(Loading& load, float progress);
    void Fire(BaseEventArgs* e);
    Loading* FindLoading(std::string_view name);
    const Loading* FindLoading(std::string_view name) const;
    static engine::Scene* SceneWithHandle(int handle);

    std::vector<Loading> loading;
    std::vector<Loaded> loaded;
    std::vector<Unloading> unloading;
    FrameworkComponentRegistration registration;
};

}  // namespace framework

#pragma once

#include <any>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <typeinfo>

#include "engine/assets/Asset.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/scene/Behaviour.h"
#include "framework/core/FrameworkComponents.h"

namespace framework {

enum class LoadResourceStatus {
    Success,
    NotExist,    // no file at that path (or a path that may not be used)
    NotReady,    // the loader was destroyed before the load completed
    AssetError,  // the file exists but its content does not load
};

// Callbacks of one LoadAsset. The asset comes as engine::Asset*; reach the object with
// engine::AssetAs<T>(asset) (a settings struct, a Prefab, a Texture2D...), which is nullptr for an
// asset of another kind. `duration` is in seconds.
struct LoadAssetCallbacks {
    std::function<void(const std::string& assetName, engine::Asset* asset, float duration, const std::any& userData)>
        success;
    std::function<void(const std::string& assetName, LoadResourceStatus status, const std::string& errorMessage,
                       const std::any& userData)>
        failure;
};

// The framework's resource loader, a behaviour on the framework object. Assets are named by their
// full asset path ("Assets/Game/Setting/GameSetting.asset") and come from engine::AssetDatabase,
// reference counted: each successful load holds one reference until UnloadAsset.
// Loads complete on a later frame. A failed load never calls `success`; it calls `failure` when
// given, and the database logs the path and the reason once.
class ResourceComponent : public engine::Behaviour {
public:
    ResourceComponent();
    ~ResourceComponent() override;

    int ExecutionOrder() const override;

    // Assets load straight from the content folder (development); starts as
    // engine::Application::isEditor(). Both modes read the same content here.
    bool EditorResourceMode() const { return editorResourceMode; }
    void SetEditorResourceMode(bool value) { editorResourceMode = value; }

    // The initialisation step: checks the content root and calls `onComplete` on a later frame.
    // A missing content root is logged and never completes.
    void InitResources(std::function<void()> onComplete);
    bool IsInitialized() const { return initialized; }

    // `assetType` is the type the caller wants, for its own cast; the asset kind comes from the
    // path. userData is handed back untouched (std::any_cast<Record*>(&userData) to read it).
    void LoadAsset(const std::string& assetName, const std::type_info* assetType, LoadAssetCallbacks callbacks,
                   std::any userData = {});
    void LoadAsset(const std::string& assetName, LoadAssetCallbacks callbacks, std::any userData = {}) {
        LoadAsset(assetName, nullptr, std::move(callbacks), userData);
    }
    // Gives back the reference a successful load handed out; null is ignored.
    void UnloadAsset(engine::Asset* asset);
    // Whether an asset exists at that path (false for paths that may not be used).
    bool HasAsset(const std::string& assetName) const;
    int LoadingAssetCount() const { return static_cast<int>(pending.size()); }

private:
    bool editorResourceMode;
    bool initialized = false;
    std::set<engine::AssetDatabase::RequestId> pending;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);  // seen by the init hook
    FrameworkComponentRegistration registration;
};

}  // namespace framework

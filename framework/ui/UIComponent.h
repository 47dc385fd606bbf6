#pragma once

#include <any>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "framework/core/FrameworkComponents.h"

namespace engine {
class Asset;
class GameObject;
}  // namespace engine

namespace framework {

class UIForm;
class UIFormHelper;
class UIGroup;

// The framework's form manager, a behaviour on the framework object. Forms open into groups (layers
// with a depth) from object templates loaded through the ResourceComponent on a later frame; each
// open gets a serial id. Every frame the open forms update. Open success and failure and close
// completion are announced on the framework event bus (UIFormEvents.h).
//
// Closing a form whose template is still loading cancels the open: the template is given back when
// it arrives and no success is announced. A closed form whose logic asks to be kept
// (UIFormLogic::KeepWhenClosed) stays hidden with its template, and the next open of that template
// takes it again (OnInit is not called a second time) on the frame a fresh one would have come.
class UIComponent : public engine::Behaviour {
public:
    UIComponent();
    ~UIComponent() override;

    int ExecutionOrder() const override;

    UIFormHelper* GetUIFormHelper() const { return helper.get(); }
    void SetUIFormHelper(std::unique_ptr<UIFormHelper> formHelper);

    int UIGroupCount() const { return static_cast<int>(groups.size()); }
    bool HasUIGroup(const std::string& groupName) const { return GetUIGroup(groupName) != nullptr; }
    UIGroup* GetUIGroup(const std::string& groupName) const;
    // A group with its own transform under the manager; false when the name is taken.
    bool AddUIGroup(const std::string& groupName, int depth);

    // Starts opening the template at `assetName` (a full asset path) in the group; returns the
    // open's serial id. Raises GameFrameworkException for an empty name or an unknown group.
    int OpenUIForm(const std::string& assetName, const std::string& groupName, int priority = 0,
                   std::any userData = {});
    bool HasUIForm(int serialId) const { return GetUIForm(serialId) != nullptr; }
    UIForm* GetUIForm(int serialId) const;
    bool IsLoadingUIForm(int serialId) const;
    std::vector<UIForm*> GetAllLoadedUIForms() const;
    // Closes an open form or cancels a loading one. Raises GameFrameworkException for a serial id
    // that is neither.
    void CloseUIForm(int serialId, std::any userData = {});
    void CloseUIForm(UIForm* uiForm, std::any userData = {});
    void CloseAllLoadedUIForms(std::any userData = {});
    // Loads the template and makes its instance ahead of its first open, kept hidden as a closed
    // form (its logic's OnInit runs now), so that the open loads and instantiates nothing. Ignored
    // when the template already has an instance, kept or open, or is being preloaded.
    void PreloadUIForm(const std::string& assetName, const std::string& groupName);

protected:
    void Update() override;
    void OnDestroy() override;

private:
    struct PendingOpen {
        std::string assetName;
        std::string groupName;
        std::any userData;
        bool cancelled = false;
    };

    void OnLoadSuccess(int serialId, const std::string& assetName, engine::Asset* asset, float duration);
    void OnLoadFailure(int serialId, const std::string& assetName, const std::string& errorMessage);
    void Fail(int serialId, const std::string& assetName, const std::string& groupName, const std::string& error,
              std::any userData);
    void InternalClose(UIForm* form, bool isShutdown, const std::any& userData);
    // The kept instance of that template, taken out of the kept list; null when there is none.
    UIForm* TakeKept(const std::string& assetName);
    bool HasKept(const std::string& assetName) const;
    bool HasOpen(const std::string& assetName) const;
    void OnPreloaded(const std::string& assetName, const std::string& groupName, engine::Asset* asset);
    void Shutdown();

    struct KeptForm {
        UIForm* form = nullptr;
        engine::Asset* asset = nullptr;  // the reference the instance held
    };

    std::unique_ptr<UIFormHelper> helper;
    std::vector<std::unique_ptr<UIGroup>> groups;
    std::unordered_map<int, PendingOpen> loading;
    std::unordered_map<int, engine::Asset*> formAssets;  // serial id -> the template its instance holds
    std::vector<UIForm*> updateScratch;
    std::vector<KeptForm> kept;
    std::vector<std::string> preloading;  // template names
    int serial = 0;
    bool isShutdown = false;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
    FrameworkComponentRegistration registration;
};

}  // namespace framework

/*
 * Opens, updates, closes and caches UI forms that live in named groups. An open gets a serial id
 * and waits in loading until its asset arrives; then a kept instance is reused or the helper
 * builds a new one, the form joins its group, and its asset reference is stored in formAssets.
 * Closing reverses this, and either hides the form in kept for the next open or hands it to the
 * helper for release. Each asset reference has one holder at a time, and load callbacks check the
 * shared alive flag before touching the component.
 */
#include "framework/ui/UIComponent.h"

#include <fmt/format.h>

#include <algorithm>
#include <exception>
#include <utility>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "framework/core/ExecutionOrder.h"
#include "framework/core/GameFrameworkException.h"
#include "framework/events/EventComponent.h"
#include "framework/pool/ReferencePool.h"
#include "framework/resource/ResourceComponent.h"
#include "framework/ui/UIForm.h"
#include "framework/ui/UIFormEvents.h"
#include "framework/ui/UIFormHelper.h"
#include "framework/ui/UIFormLogic.h"
#include "framework/ui/UIGroup.h"

namespace framework {
namespace {

// Initial capacity, not a limit on how many forms are kept.
constexpr std::size_t kReservedKept = 8;

// Passes the event on to the bus; with no bus registered, nobody would dispatch it, so it goes
// straight back to the pool.
void Announce(UIComponent* sender, BaseEventArgs* e) {
    if (auto* bus = FrameworkComponents::Find<EventComponent>(FrameworkComponentKind::Event)) {
        bus->Fire(sender, e);
    } else {
        ReferencePool::Release(e);
    }
}

}  // namespace

UIComponent::UIComponent()
    : helper(std::make_unique<UIFormHelper>()), registration(FrameworkComponentKind::UI, static_cast<void*>(this)) {
    kept.reserve(kReservedKept);  // keeping a form in a race takes no room
}

// Callbacks hold their own copy of the shared flag, so a load that finishes after this point can
// still read it and leave the component alone.
UIComponent::~UIComponent() {
    *alive = false;
}

int UIComponent::ExecutionOrder() const {
    return framework::ExecutionOrder::UIFormManager;
}

void UIComponent::SetUIFormHelper(std::unique_ptr<UIFormHelper> formHelper) {
    helper = std::move(formHelper);
}

UIGroup* UIComponent::GetUIGroup(const std::string& groupName) const {
    for (const auto& group : groups) {
        if (group->Name() == groupName) {
            return group.get();
        }
    }
    return nullptr;
}

bool UIComponent::AddUIGroup(const std::string& groupName, int depth) {
    // Checked before the root object is created, so a duplicate name leaves no stray object in the
    // scene.
    if (HasUIGroup(groupName)) {
        return false;
    }
    engine::GameObject* root = engine::GameObject::Create("UI Group - " + groupName, gameObject()->scene());
    root->transform()->SetParent(transform(), false);
    groups.push_back(std::make_unique<UIGroup>(groupName, depth, root->transform()));
    return true;
}

// Returns the serial id at once, while the form itself appears when the load completes. The checks
// throw before an id is used up. The priority is ignored.
int UIComponent::OpenUIForm(const std::string& assetName, const std::string& groupName, int /*priority*/,
                            std::any userData) {
    if (!helper) {
        throw GameFrameworkException("You must set UI form helper first.");
    }
    if (assetName.empty()) {
        throw GameFrameworkException("UI form asset name is invalid.");
    }
    if (!GetUIGroup(groupName)) {
        throw GameFrameworkException(fmt::format("UI group '{0}' is not exist.", groupName));
    }
    auto* resource = FrameworkComponents::Find<ResourceComponent>(FrameworkComponentKind::Resource);
    if (!resource) {
        throw GameFrameworkException("You must set resource manager first.");
    }
    const int serialId = ++serial;
    // Recorded before the load is requested, since both callbacks look the open up by this id. The
    // user data waits here too, rather than travelling through the resource loader.
    loading[serialId] = PendingOpen{assetName, groupName, std::move(userData), false};
    LoadAssetCallbacks callbacks;
    callbacks.success = [this, alive = alive, serialId](const std::string& name, engine::Asset* asset, float duration,
                                                        const std::any&) {
        // The load handed over a reference, and with the component gone this callback is the last
        // place that can give it back.
        if (!*alive) {
            engine::AssetDatabase::Release(asset);
            return;
        }
        OnLoadSuccess(serialId, name, asset, duration);
    };
    callbacks.failure = [this, alive = alive, serialId](const std::string& name, LoadResourceStatus,
                                                        const std::string& errorMessage, const std::any&) {
        if (*alive) {
            OnLoadFailure(serialId, name, errorMessage);
        }
    };
    resource->LoadAsset(assetName, std::move(callbacks));
    return serialId;
}

// Searches the groups only, so an id that is still loading, or whose form is closed or kept
// hidden, gives null.
UIForm* UIComponent::GetUIForm(int serialId) const {
    for (const auto& group : groups) {
        for (UIForm* form : group->UIForms()) {
            if (form->SerialId() == serialId) {
                return form;
            }
        }
    }
    return nullptr;
}

bool UIComponent::IsLoadingUIForm(int serialId) const {
    auto it = loading.find(serialId);
    // A cancelled open still has its entry until the load ends, but counts as no longer loading.
    return it != loading.end() && !it->second.cancelled;
}

// Returns a copy, so callers can close forms while walking it, though closing changes the groups'
// own lists.
std::vector<UIForm*> UIComponent::GetAllLoadedUIForms() const {
    std::vector<UIForm*> result;
    for (const auto& group : groups) {
        result.insert(result.end(), group->UIForms().begin(), group->UIForms().end());
    }
    return result;
}

void UIComponent::CloseUIForm(int serialId, std::any userData) {
    if (IsLoadingUIForm(serialId)) {
        // The load itself isn't stopped. The entry stays marked until the load ends, when
        // OnLoadSuccess releases the asset or OnLoadFailure drops the result, and no event is
        // fired. Closing the same id a second time throws, because it is then neither loading nor
        // in a group.
        loading[serialId].cancelled = true;
        return;
    }
    UIForm* form = GetUIForm(serialId);
    if (!form) {
        throw GameFrameworkException(fmt::format("Can not find UI form '{0}'.", serialId));
    }
    InternalClose(form, false, userData);
}

void UIComponent::CloseUIForm(UIForm* uiForm, std::any userData) {
    if (!uiForm) {
        throw GameFrameworkException("UI form is invalid.");
    }
    CloseUIForm(uiForm->SerialId(), std::move(userData));
}

void UIComponent::CloseAllLoadedUIForms(std::any userData) {
    for (UIForm* form : GetAllLoadedUIForms()) {
        InternalClose(form, false, userData);
    }
}

void UIComponent::Update() {
    const float elapse = engine::Time::deltaTime();
    const float realElapse = engine::Time::unscaledDeltaTime();
    // A snapshot: forms may open or close others while they update.
    updateScratch.clear();
    for (const auto& group : groups) {
        updateScratch.insert(updateScratch.end(), group->UIForms().begin(), group->UIForms().end());
    }
    for (UIForm* form : updateScratch) {
        // A form closed by an earlier one in this pass has left its group, so it is skipped.
        if (!GetUIForm(form->SerialId())) {
            continue;
        }
        // Caught per form, so one that throws doesn't cost the others their update.
        try {
            form->OnUpdate(elapse, realElapse);
        } catch (const std::exception& e) {
            engine::Debug::LogException(e);
        }
    }
}

void UIComponent::OnDestroy() {
    Shutdown();
}

// Owns the asset reference from here on: every path releases it, passes it to the helper with the
// instance, or stores it in formAssets.
void UIComponent::OnLoadSuccess(int serialId, const std::string& assetName, engine::Asset* asset, float duration) {
    auto it = loading.find(serialId);
    if (it == loading.end()) {
        engine::AssetDatabase::Release(asset);
        return;
    }
    PendingOpen open = std::move(it->second);
    // Removed before any form code runs, so the id no longer counts as loading during the hooks.
    loading.erase(it);
    if (open.cancelled) {
        engine::AssetDatabase::Release(asset);
        return;
    }
    UIGroup* group = GetUIGroup(open.groupName);
    engine::GameObject* instance = nullptr;
    UIForm* form = nullptr;
    UIForm* reused = TakeKept(assetName);
    try {
        instance = reused ? reused->Handle() : helper->InstantiateUIForm(*asset);
        if (!instance) {
            throw GameFrameworkException("UI form asset '" + assetName + "' is not a form template.");
        }
        // Also called for a reused instance, with the new open's group and user data.
        form = helper->CreateUIForm(instance, *group, open.userData);
        if (!form) {
            throw GameFrameworkException("Can not create UI form in UI form helper.");
        }
        // The fourth argument is true only for a fresh instance. A preloaded form already had its
        // OnInit with true and serial id 0, so here it gets a second one with false and its real
        // id.
        form->OnInit(serialId, assetName, group, reused == nullptr, open.userData);
        group->AddUIForm(form);
        form->OnOpen(open.userData);
        group->Refresh();
    } catch (const std::exception& e) {
        engine::Debug::LogException(e);
        if (form) {
            // The exception may come from OnInit, before AddUIForm, so RemoveUIForm can be called
            // for a form that never joined the group.
            group->RemoveUIForm(form);
        }
        if (instance) {
            // The helper takes both the instance and the asset; without an instance only the
            // reference is left to give back. A reused instance that fails goes the same way and
            // does not return to kept.
            helper->ReleaseUIForm(asset, instance);
        } else {
            engine::AssetDatabase::Release(asset);
        }
        Fail(serialId, assetName, open.groupName, e.what(), std::move(open.userData));
        return;
    }
    // InternalClose looks the reference up by serial id. Two open forms of one asset therefore
    // each hold their own.
    formAssets[serialId] = asset;
    Announce(this, OpenUIFormSuccessEventArgs::Create(form, duration, std::move(open.userData)));
}

void UIComponent::OnLoadFailure(int serialId, const std::string& assetName, const std::string& errorMessage) {
    auto it = loading.find(serialId);
    if (it == loading.end()) {
        // An id without an entry, like a cancelled one, ends quietly: a failed load brings no
        // asset to release.
        return;
    }
    PendingOpen open = std::move(it->second);
    loading.erase(it);
    if (open.cancelled) {
        return;
    }
    Fail(serialId, assetName, open.groupName,
         fmt::format("Load UI form failure, asset name '{0}', error message '{1}'.", assetName, errorMessage),
         std::move(open.userData));
}

void UIComponent::Fail(int serialId, const std::string& assetName, const std::string& groupName,
                       const std::string& error, std::any userData) {
    Announce(this, OpenUIFormFailureEventArgs::Create(serialId, assetName, groupName, error, std::move(userData)));
}

// Takes the form out of its group first, so OnClose already runs without it there, and the refresh
// afterwards sees only the remaining forms. Shutdown skips the refresh, the keeping and the event,
// as every form is going away.
void UIComponent::InternalClose(UIForm* form, bool shutdown, const std::any& userData) {
    UIGroup* group = form->GetUIGroup();
    const int serialId = form->SerialId();
    // The form's own name: its object is freed at the frame's end at the earliest.
    const std::string& assetName = form->UIFormAssetName();
    if (group) {
        group->RemoveUIForm(form);
    }
    try {
        form->OnClose(shutdown, userData);
    } catch (const std::exception& e) {
        engine::Debug::LogException(e);
    }
    if (group && !shutdown) {
        group->Refresh();
    }
    // The asset name must survive OnRecycle: HasKept and the close event below read it through a
    // reference into the form.
    form->OnRecycle();
    engine::Asset* asset = nullptr;
    if (auto it = formAssets.find(serialId); it != formAssets.end()) {
        asset = it->second;
        formAssets.erase(it);
    }
    // At most one hidden form per asset. With two open forms of the same asset that both ask to be
    // kept, the first one closed is hidden and the second is released.
    const bool keep = !shutdown && asset && form->Logic() && form->Logic()->KeepWhenClosed() && !HasKept(assetName);
    if (keep) {
        form->Handle()->SetActive(false);
        // The entry takes over the reference just removed from formAssets, which keeps the
        // template loaded while the form is hidden.
        kept.push_back(KeptForm{form, asset});
    } else if (helper) {
        helper->ReleaseUIForm(asset, form->Handle());
    }
    if (!shutdown) {
        Announce(this, CloseUIFormCompleteEventArgs::Create(serialId, assetName, group, userData));
    }
}

// Builds a hidden form ahead of its first open. It is only a hint, so anything that makes it
// impossible or needless returns silently instead of throwing as OpenUIForm does. The preloading
// list stops a second request for an asset whose preload is still running.
void UIComponent::PreloadUIForm(const std::string& assetName, const std::string& groupName) {
    auto* resource = FrameworkComponents::Find<ResourceComponent>(FrameworkComponentKind::Resource);
    if (!helper || !resource || assetName.empty() || !GetUIGroup(groupName) || HasKept(assetName) ||
        HasOpen(assetName) || std::find(preloading.begin(), preloading.end(), assetName) != preloading.end()) {
        return;
    }
    preloading.push_back(assetName);
    LoadAssetCallbacks callbacks;
    callbacks.success = [this, alive = alive, groupName](const std::string& name, engine::Asset* asset, float,
                                                         const std::any&) {
        if (!*alive) {
            engine::AssetDatabase::Release(asset);
            return;
        }
        OnPreloaded(name, groupName, asset);
    };
    callbacks.failure = [this, alive = alive](const std::string& name, LoadResourceStatus, const std::string&,
                                              const std::any&) {
        if (*alive) {
            std::erase(preloading, name);  // the open will report the failure
        }
    };
    resource->LoadAsset(assetName, std::move(callbacks));
}

void UIComponent::OnPreloaded(const std::string& assetName, const std::string& groupName, engine::Asset* asset) {
    std::erase(preloading, assetName);
    UIGroup* group = GetUIGroup(groupName);
    // Checked again because the form may have been opened, or closed and kept, while this load was
    // running.
    if (!group || !helper || HasKept(assetName) || HasOpen(assetName)) {
        engine::AssetDatabase::Release(asset);
        return;
    }
    engine::GameObject* instance = nullptr;
    try {
        instance = helper->InstantiateUIForm(*asset);
        if (!instance) {
            throw GameFrameworkException("UI form asset '" + assetName + "' is not a form template.");
        }
        UIForm* form = helper->CreateUIForm(instance, *group, {});
        if (!form) {
            throw GameFrameworkException("Can not create UI form in UI form helper.");
        }
        form->OnInit(0, assetName, group, true, {});
        // Brings the new form to the same recycled state as a closed one. It joins no group and
        // gets no OnOpen, so Update and GetUIForm don't see it until a real open takes it.
        form->OnRecycle();
        instance->SetActive(false);
        kept.push_back(KeptForm{form, asset});
    } catch (const std::exception& e) {
        // Only logged, with no failure event, as no caller holds an id for a preload.
        engine::Debug::LogException(e);
        if (instance) {
            helper->ReleaseUIForm(asset, instance);
        } else {
            engine::AssetDatabase::Release(asset);
        }
    }
}

bool UIComponent::HasOpen(const std::string& assetName) const {
    for (const auto& group : groups) {
        for (const UIForm* form : group->UIForms()) {
            if (form->UIFormAssetName() == assetName) {
                return true;
            }
        }
    }
    return false;
}

bool UIComponent::HasKept(const std::string& assetName) const {
    return std::any_of(kept.begin(), kept.end(),
                       [&assetName](const KeptForm& k) { return k.form->UIFormAssetName() == assetName; });
}

// Hands over the hidden form for this asset, or null. Counting just the two references involved,
// the kept one and the open's own make 2; releasing the kept one leaves 1, which OnLoadSuccess
// then stores in formAssets.
UIForm* UIComponent::TakeKept(const std::string& assetName) {
    auto it = std::find_if(kept.begin(), kept.end(),
                           [&assetName](const KeptForm& k) { return k.form->UIFormAssetName() == assetName; });
    if (it == kept.end()) {
        return nullptr;
    }
    UIForm* form = it->form;
    // The open brings its own reference to the template.
    engine::AssetDatabase::Release(it->asset);
    kept.erase(it);
    return form;
}

void UIComponent::Shutdown() {
    if (isShutdown) {
        return;
    }
    // Set before the forms close, so a Shutdown reached again from one of their hooks returns at
    // once.
    isShutdown = true;
    *alive = false;
    for (UIForm* form : GetAllLoadedUIForms()) {
        InternalClose(form, true, {});
    }
    std::vector<KeptForm> hidden;
    // Emptied before the helper runs, so kept no longer lists forms that are being released.
    hidden.swap(kept);
    for (const KeptForm& k : hidden) {
        if (helper) {
            helper->ReleaseUIForm(k.asset, k.form->Handle());
        } else {
            engine::AssetDatabase::Release(k.asset);
        }
    }
    // Loads still running find the alive flag false, so they release their asset without looking
    // for an entry here.
    loading.clear();
}

}  // namespace framework

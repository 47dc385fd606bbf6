/*
 * Opens forms in two steps and tracks them by type. OpenForm marks the type as opening and hands
 * the form manager a pooled OpenFormData, which comes back in the success or failure event, where
 * the mark is cleared and the record released. A success puts the form in the opened map, from
 * which canvas distances are assigned. Queued forms take the same path, and CloseForm moves the
 * queue on.
 */
#include "game/ui/UISystem.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/tasks/Awaitables.h"
#include "engine/tasks/Task.h"
#include "engine/ui/Canvas.h"
#include "framework/events/EventComponent.h"
#include "framework/pool/ReferencePool.h"
#include "framework/ui/UIComponent.h"
#include "framework/ui/UIForm.h"
#include "framework/ui/UIFormEvents.h"
#include "game/core/AssetPathUtility.h"
#include "game/core/CommonUtility.h"
#include "game/core/Exceptions.h"
#include "game/core/Framework.h"
#include "game/events/UIEventArgs.h"
#include "game/ui/GameUIFormLogic.h"
#include "game/ui/OpenFormData.h"
#include "game/ui/UIConfig.h"

namespace game {
namespace {

constexpr int kFormLoadPriority = 2;

}  // namespace

void UISystem::OnCreated() {
    if (framework::EventComponent* bus = Framework::EventComponent()) {
        bus->Subscribe(framework::OpenUIFormSuccessEventArgs::EventId, this, &UISystem::OnOpenFormSuccess);
        bus->Subscribe(framework::OpenUIFormFailureEventArgs::EventId, this, &UISystem::OnOpenFormFailure);
        subscribed = true;
    }
}

void UISystem::OnDisable() {
    SystemBase::OnDisable();
    if (framework::EventComponent* bus = Framework::EventComponent(); bus && subscribed) {
        bus->Unsubscribe(framework::OpenUIFormSuccessEventArgs::EventId, this, &UISystem::OnOpenFormSuccess);
        bus->Unsubscribe(framework::OpenUIFormFailureEventArgs::EventId, this, &UISystem::OnOpenFormFailure);
    }
    subscribed = false;
}

GameUIFormLogic* UISystem::GetForm(int formType) const {
    auto it = openedUiFormDic.find(formType);
    return it == openedUiFormDic.end() ? nullptr : it->second;
}

void UISystem::OpenForm(int formType, OpenCallback onOpenComplete, std::any userData, std::function<void()> onFailure) {
    if (IsFormOpenedOrOpening(formType)) {
        throw GameLogicException("重复打开UI界面： " + UIConfig::AssetNameOf(formType));
    }
    // From here until the result event, a second OpenForm for this type throws and CloseForm
    // returns early.
    openingFormTypeSet.insert(formType);
    std::string assetName;
    int depth = 0;
    if (!UIConfig::GetUiAssetNameAndDepth(formType, assetName, depth)) {
        throw GameLogicException(fmt::format("无法打开UI: {0}", formType));
    }
    OpenFormData* data = OpenFormData::Create(formType, std::move(userData), std::move(onOpenComplete));
    data->onFailure = std::move(onFailure);
    framework::UIComponent* forms = Framework::UiComponent();
    if (!forms) {
        // Nothing can ever report this open: the record goes back, the form stays marked opening.
        framework::ReferencePool::Release(data);
        return;
    }
    // The record travels as a raw OpenFormData pointer. The event handlers cast to exactly that
    // type, so wrapping anything else would make them skip the result.
    forms->OpenUIForm(AssetPathUtility::GetUIFormAssetPath(assetName), std::to_string(depth), kFormLoadPriority,
                      std::any(data));
}

void UISystem::PreloadForm(int formType) {
    std::string assetName;
    int depth = 0;
    framework::UIComponent* forms = Framework::UiComponent();
    if (forms && UIConfig::GetUiAssetNameAndDepth(formType, assetName, depth)) {
        forms->PreloadUIForm(AssetPathUtility::GetUIFormAssetPath(assetName), std::to_string(depth));
    }
}

void UISystem::OnOpenFormSuccess(void* /*sender*/, framework::OpenUIFormSuccessEventArgs& e) {
    // The pointer form of any_cast yields null instead of throwing when the user data has another
    // type, so opens that carry no OpenFormData are ignored.
    OpenFormData* const* slot = std::any_cast<OpenFormData*>(&e.UserData());
    if (!slot || !*slot) {
        return;
    }
    OpenFormData* data = *slot;
    openingFormTypeSet.erase(data->formType);
    framework::UIForm* uiForm = e.GetUIForm();
    auto* form = uiForm ? dynamic_cast<GameUIFormLogic*>(uiForm->Logic()) : nullptr;
    if (!form) {
        const std::string name = uiForm ? uiForm->Handle()->name() : std::string();
        framework::ReferencePool::Release(data);
        throw GameLogicException("打开面板 " + name + " 无法获取到GameUIFormLogic类型");
    }
    const int formType = data->formType;
    // Registered and placed before its logic opens, so code run from OnCustomOpen or onComplete
    // can already find the form with GetForm. The record is released last because the user data
    // and the callback live in it.
    openedUiFormDic[formType] = form;
    SortOpenedFormZPosition();
    form->OnCustomOpen(data->openUserData);
    if (data->onComplete) {
        data->onComplete(form);
    }
    if (framework::EventComponent* bus = Framework::EventComponent()) {
        bus->Fire(this, OnFormOpenedEventArgs::Create(form, formType));
    }
    framework::ReferencePool::Release(data);
}

void UISystem::OnOpenFormFailure(void* /*sender*/, framework::OpenUIFormFailureEventArgs& e) {
    OpenFormData* const* slot = std::any_cast<OpenFormData*>(&e.UserData());
    if (!slot || !*slot) {
        return;
    }
    OpenFormData* data = *slot;
    // Cleared before onFailure runs, so the callback may open the same type again without the
    // duplicate exception.
    openingFormTypeSet.erase(data->formType);
    if (data->onFailure) {
        data->onFailure();
    }
    framework::ReferencePool::Release(data);
}

void UISystem::SortOpenedFormZPosition() {
    cacheFormList.clear();
    for (const auto& [formType, form] : openedUiFormDic) {
        cacheFormList.push_back(form);
    }
    if (cacheFormList.empty()) {
        return;
    }
    std::sort(cacheFormList.begin(), cacheFormList.end(),
              [](const GameUIFormLogic* a, const GameUIFormLogic* b) { return a->SortingOrder() < b->SortingOrder(); });
    const engine::Camera* camera = CameraLocator::UICamera();
    if (!camera) {
        return;
    }
    const float d = camera->farClipPlane() - 1.0f;
    const float n = static_cast<float>(cacheFormList.size());
    for (std::size_t i = 0; i < cacheFormList.size(); ++i) {
        if (engine::Canvas* canvas = cacheFormList[i]->Canvas()) {
            // With a far clip of 101 and four forms, d is 100 and the distances are 100, 75, 50
            // and 25, so the nearest stays d / n from the camera instead of at 0. A form without a
            // canvas still uses up its step.
            canvas->SetPlaneDistance(d - (d / n) * static_cast<float>(i));
        }
    }
}

void UISystem::CloseForm(int formType) {
    if (openingFormTypeSet.contains(formType)) {
        return;
    }
    if (GameUIFormLogic* form = GetForm(formType)) {
        if (framework::UIComponent* forms = Framework::UiComponent(); forms && form->GetUIForm()) {
            forms->CloseUIForm(form->GetUIForm());
        }
        // Removed before sorting, since the sort calls into each form in the map and divides the
        // depth by their number.
        openedUiFormDic.erase(formType);
        SortOpenedFormZPosition();
        if (framework::EventComponent* bus = Framework::EventComponent()) {
            bus->Fire(this, OnFormClosedEventArgs::Create(formType));
        }
    }
    // The head stays queued while its form shows, so closing that type ends its turn. With A, B
    // queued, closing A pops it and opens B; with A, A the second entry goes through
    // OpenHeadWhenClosed.
    if (!waitingOpenFormInfoQueue.empty() && waitingOpenFormInfoQueue.front().formType == formType) {
        waitingOpenFormInfoQueue.pop_front();
        if (!waitingOpenFormInfoQueue.empty()) {
            if (waitingOpenFormInfoQueue.front().formType == formType) {
                OpenHeadWhenClosed(formType).Forget();
            } else {
                OpenHeadOfQueue();
            }
        }
    }
}

// OpenForm takes its arguments by value, so the callback and data are copied and the entry stays
// at the front until CloseForm pops it.
void UISystem::OpenHeadOfQueue() {
    const WaitingOpenFormInfo& head = waitingOpenFormInfoQueue.front();
    OpenForm(head.formType, head.onOpenCallback, head.userData);
}

// Looks the system up anew after each wait, because it may be gone by then. The queue and the form
// are checked again since other calls may have changed them during the extra frame.
engine::Task<void> UISystem::OpenHeadWhenClosed(int formType) {
    co_await engine::WaitUntil([formType] {
        const UISystem* ui = UISystem::Get();
        return !ui || !ui->IsFormOpenedOrOpening(formType);
    });
    co_await engine::NextFrame();
    UISystem* ui = UISystem::Get();
    if (ui && !ui->waitingOpenFormInfoQueue.empty() && !ui->IsFormOpenedOrOpening(formType)) {
        ui->OpenHeadOfQueue();
    }
}

void UISystem::OpenFormInQueue(int formType, OpenCallback onOpenComplete, std::any userData) {
    waitingOpenFormInfoQueue.push_back({formType, std::move(onOpenComplete), std::move(userData)});
    // Size 1 means the queue was empty before this entry; otherwise CloseForm opens it in its
    // turn.
    if (waitingOpenFormInfoQueue.size() == 1) {
        OpenHeadOfQueue();
    }
}

}  // namespace game

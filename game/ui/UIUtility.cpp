/*
 * Gives the rest of the game static calls for opening, finding and closing forms, listening to
 * pointer events, graying graphics and driving the black cover. Form calls look up UISystem afresh
 * and pass the work on; the async ones turn its callbacks into a value that a coroutine can await.
 * The mask and block calls go to a BlackForm that must already be open. The gray material is the
 * one piece of state kept here: LoadGrayMaterialAsync fills it, SetGray reads it and a global
 * reset empties it.
 */
#include "game/ui/UIUtility.h"

#include <memory>

#include "engine/assets/MaterialAsset.h"
#include "engine/core/GlobalState.h"
#include "engine/render/Material.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Graphic.h"
#include "game/core/ResourceUtility.h"
#include "game/ui/GameUIFormLogic.h"
#include "game/ui/forms/BlackForm.h"
#include "game/ui/widgets/InputWidgets.h"

namespace game {
namespace {

struct GrayState {
    std::shared_ptr<engine::Material> material;
};

// A function-local static is built on first use, so it is ready whatever order the program's
// static objects are initialised in.
GrayState& Gray() {
    static GrayState state;
    return state;
}

// Constructed during static initialisation, which is how Reset gets hooked into the global reset
// without anyone calling it by hand.
const engine::GlobalResetRegistrar kReset{engine::ResetOrder::Game, [] { UIUtility::Reset(); }};

// Looks the form up and does not open it. The result is null when the form is not open or is not a
// BlackForm, so callers test it first.
BlackForm* OpenBlackForm() {
    return UIUtility::GetForm<BlackForm>(BlackForm::UniqueId());
}

// Where an async open leaves its result; the flag also ends the wait when the open fails.
struct OpenResult {
    GameUIFormLogic* form = nullptr;
    bool done = false;
};

}  // namespace

void UIUtility::OpenForm(int formType, UISystem::OpenCallback onComplete, std::any userData) {
    if (UISystem* ui = UISystem::Get()) {
        ui->OpenForm(formType, std::move(onComplete), std::move(userData));
    }
}

void UIUtility::OpenForm(int formType, std::any userData) {
    OpenForm(formType, nullptr, std::move(userData));
}

void UIUtility::OpenFormInQueue(int formType, UISystem::OpenCallback onComplete, std::any userData) {
    if (UISystem* ui = UISystem::Get()) {
        ui->OpenFormInQueue(formType, std::move(onComplete), std::move(userData));
    }
}

void UIUtility::OpenFormInQueue(int formType, std::any userData) {
    OpenFormInQueue(formType, nullptr, std::move(userData));
}

// Finishes at once with null when there is no UISystem. Otherwise it starts the open and sleeps
// until one of the two callbacks sets the flag.
engine::Task<GameUIFormLogic*> UIUtility::OpenFormAsync(int formType, std::any userData) {
    UISystem* ui = UISystem::Get();
    if (!ui) {
        co_return nullptr;
    }
    // Shared with both callbacks, so a callback that fires after this coroutine is gone still
    // writes to live memory.
    auto result = std::make_shared<OpenResult>();
    ui->OpenForm(
        formType,
        [result](GameUIFormLogic* form) {
            result->form = form;
            result->done = true;
        },
        std::move(userData), [result] { result->done = true; });
    // A plain pointer in the predicate (see ResourceUtility::LoadAssetAsync).
    const OpenResult* slot = result.get();
    // The flag is tested rather than the form, since a failed open would never supply one. The
    // local `result` keeps the slot alive during the wait.
    co_await engine::WaitUntil([slot] { return slot->done; });
    co_return result->form;
}

// When the form is already open or on its way, `userData` is dropped: it reaches the form only if
// this call is the one that opens it.
engine::Task<GameUIFormLogic*> UIUtility::OpenFormOrWaitingFormOpen(int formType, std::any userData) {
    if (IsFormOpenedOrOpening(formType)) {
        // An open under way that fails leaves the form neither open nor opening: finish with
        // nothing then, as OpenFormAsync does.
        co_await engine::WaitUntil(
            [formType] { return GetForm(formType) != nullptr || !IsFormOpenedOrOpening(formType); });
        co_return GetForm(formType);
    }
    co_return co_await OpenFormAsync(formType, std::move(userData));
}

GameUIFormLogic* UIUtility::GetForm(int formType) {
    const UISystem* ui = UISystem::Get();
    return ui ? ui->GetForm(formType) : nullptr;
}

void UIUtility::CloseForm(int formType) {
    if (UISystem* ui = UISystem::Get()) {
        ui->CloseForm(formType);
    }
}

bool UIUtility::IsFormOpened(int formType) {
    const UISystem* ui = UISystem::Get();
    return ui && ui->IsFormOpened(formType);
}

bool UIUtility::IsFormOpenedOrOpening(int formType) {
    const UISystem* ui = UISystem::Get();
    return ui && ui->IsFormOpenedOrOpening(formType);
}

void UIUtility::AddEventListener(engine::GameObject* targetUiObject, engine::EventTriggerType eventType,
                                 EventCallback callback) {
    if (!targetUiObject) {
        return;
    }
    auto* trigger = targetUiObject->GetComponent<engine::EventTrigger>();
    if (!trigger) {
        trigger = targetUiObject->AddComponent<engine::EventTrigger>();
    }
    // Each call appends, so registering on every open of a form would make one click run the
    // callback several times.
    trigger->AddEntry(eventType, std::move(callback));
}

void UIUtility::AddPropagateEventListener(engine::GameObject* targetUiObject, engine::EventTriggerType eventType,
                                          EventCallback callback) {
    if (!targetUiObject) {
        return;
    }
    auto* trigger = targetUiObject->GetComponent<PropagateEventTrigger>();
    if (!trigger) {
        trigger = targetUiObject->AddComponent<PropagateEventTrigger>();
    }
    trigger->AddEntry(eventType, std::move(callback));
}

void UIUtility::RemoveAllEventListener(engine::GameObject* targetUiObject) {
    if (!targetUiObject) {
        return;
    }
    if (auto* trigger = targetUiObject->GetComponent<engine::EventTrigger>()) {
        // Clears the entries whoever added them, but leaves the component in place for a later
        // AddEventListener to reuse.
        trigger->triggers().clear();
    }
}

engine::Task<void> UIUtility::LoadGrayMaterialAsync() {
    engine::MaterialAsset* asset =
        co_await ResourceUtility::LoadAssetAsync<engine::MaterialAsset>("Shader/UIGray.mat", true);
    // Until this line has run GrayMaterial() is null, and SetGray(graphic, true) then gives the
    // graphic its default material.
    Gray().material = engine::Material::Shared(asset);
}

// A borrowed pointer: ownership stays with the shared state, which Reset lets go of.
const engine::Material* UIUtility::GrayMaterial() {
    return Gray().material.get();
}

void UIUtility::SetGray(engine::Graphic* graphic, bool isGray) {
    if (graphic) {
        graphic->SetMaterial(isGray ? GrayMaterial() : nullptr);
    }
}

void UIUtility::SetGray(const std::vector<engine::Graphic*>* graphics, bool isGray) {
    if (!graphics) {
        return;
    }
    for (engine::Graphic* graphic : *graphics) {
        SetGray(graphic, isGray);
    }
}

void UIUtility::ShowBlackMask(float duration) {
    if (BlackForm* form = OpenBlackForm()) {
        form->ShowBlackMask(duration);
    }
}

void UIUtility::HideBlackMask(float duration) {
    if (BlackForm* form = OpenBlackForm()) {
        form->HideBlackMask(duration);
    }
}

// The wait is timed by `duration` and not by the fade itself, so it takes just as long when
// BlackForm is not open and nothing fades.
engine::Task<void> UIUtility::ShowBlackMaskAsync(float duration) {
    ShowBlackMask(duration);
    co_await engine::Delay(duration);
}

engine::Task<void> UIUtility::HideBlackMaskAsync(float duration) {
    HideBlackMask(duration);
    co_await engine::Delay(duration);
}

void UIUtility::EnableFullScreenUIBlock(bool isEnable) {
    if (BlackForm* form = OpenBlackForm()) {
        form->EnableBlock(isEnable);
    }
}

void UIUtility::Reset() {
    // Drops this side's reference to the material. Graying needs another LoadGrayMaterialAsync
    // afterwards.
    Gray() = GrayState{};
}

}  // namespace game

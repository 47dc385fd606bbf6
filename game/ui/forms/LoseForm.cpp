/*
 * Takes one press of the try-again button, plays its click effect and then reports to the opener.
 * The press is held in pressPending until Complete consumes it, and both the end of the effect and
 * OnClose lead there, so whichever comes first makes the report.
 */
#include "game/ui/forms/LoseForm.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "game/services/sound/SoundUtility.h"
#include "game/ui/UIUtility.h"

namespace game {

void LoseForm::OnInit(const std::any& userData) {
    GameUIFormLogic::OnInit(userData);
    if (tryAgainButton) {
        tryAgainButton->onClick().AddListener([this] { OnTryAgainClicked(); });
    }
}

void LoseForm::OnOpen(const std::any& userData) {
    GameUIFormLogic::OnOpen(userData);
    SoundUtility::PlayResultSound(false);
    if (const auto* given = std::any_cast<OpenParameter>(&userData)) {
        parameter = *given;
    }
}

void LoseForm::OnClose(bool isShutdown, const std::any& userData) {
    Complete(false);  // the player did press: closed mid-growth, the caller still hears of it
    if (tryAgainButton) {
        tryAgainButtonClickEffect.Reset(tryAgainButton->transform());
        tryAgainButton->SetInteractable(true);
    }
    GameUIFormLogic::OnClose(isShutdown, userData);
}

void LoseForm::OnTryAgainClicked() {
    if (!Available() || !tryAgainButton || !tryAgainButton->interactable()) {
        return;
    }
    // Disabled before the effect starts, so a second tap fails the check above.
    tryAgainButton->SetInteractable(false);
    pressPending = true;
    engine::TweenHandle growth = tryAgainButtonClickEffect.Play(tryAgainButton->transform());
    if (growth.IsActive()) {
        growth.OnComplete([this] { Complete(true); });
    } else {
        // With no running growth there is no end to wait for, so the press completes now.
        Complete(true);
    }
}

void LoseForm::Complete(bool closeSelf) {
    if (!pressPending) {
        return;
    }
    // Cleared before the callback and the close, because closing leads to OnClose, which calls
    // Complete again and must find nothing pending.
    pressPending = false;
    const std::function<void()> onComplete = parameter.onComplete;
    if (onComplete) {
        onComplete();
    }
    if (closeSelf) {
        UIUtility::CloseForm(UniqueId());
    }
}

void LoseForm::RegisterType() {
    engine::TypeRegistry::Register<LoseForm>("LoseForm")
        .Base<GameUIFormLogic>()
        .Field("tryAgainButton", &LoseForm::tryAgainButton)
        .Field("tryAgainButtonClickEffect", &LoseForm::tryAgainButtonClickEffect);
}

}  // namespace game

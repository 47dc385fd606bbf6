#include "game/ui/forms/LoseForm.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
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
    ++openCount;
    if (const auto* given = std::any_cast<OpenParameter>(&userData)) {
        parameter = *given;
    }
}

void LoseForm::OnClose(bool isShutdown, const std::any& userData) {
    ++openCount;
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
    tryAgainButton->SetInteractable(false);
    const int open = openCount;
    engine::TweenHandle growth = tryAgainButtonClickEffect.Play(tryAgainButton->transform());
    auto finish = [this, open] {
        if (open != openCount) {
            return;  // closed meanwhile: that open is over
        }
        std::function<void()> onComplete = parameter.onComplete;
        if (onComplete) {
            onComplete();
        }
        UIUtility::CloseForm(UniqueId());
    };
    if (growth.IsActive()) {
        growth.OnComplete(finish);
    } else {
        finish();
    }
}

void LoseForm::RegisterType() {
    engine::TypeRegistry::Register<LoseForm>("LoseForm")
        .Base<GameUIFormLogic>()
        .Field("tryAgainButton", &LoseForm::tryAgainButton)
        .Field("tryAgainButtonClickEffect", &LoseForm::tryAgainButtonClickEffect);
}

}  // namespace game

/*
 * Prepares the home screen's touch handling, its tap prompt and the message for too few coins.
 * OnInit records where the message rests and hides it, NotEnoughCoinsMoveUp later starts from that
 * recorded place, and OnClose kills whatever is still moving. The tweens are found again through
 * the transform they act on, so a restart or a close kills by transform. The upgrade cards belong
 * to the list, and calls about them are passed on to it.
 */
#include "game/ui/forms/HomeForm.h"

#include <string>
#include <vector>

#include "engine/assets/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/data/save/GameDataSystem.h"
#include "game/ui/forms/UpgradeButton.h"
#include "game/ui/forms/UpgradeList.h"

namespace game {

void HomeForm::OnInit(const std::any& userData) {
    LetTouchesPassOutsideButtons();
    GameUIFormLogic::OnInit(userData);
    if (notEnoughCoins) {
        // Recorded before a float has moved the message, since NotEnoughCoinsMoveUp returns it to
        // this place each time.
        notEnoughCoinsInitPos = notEnoughCoins->transform()->localPosition();
        notEnoughCoins->SetAlpha(0.0f);
        notEnoughCoins->SetBlocksRaycasts(false);
    }
}

// Panels, titles and the scroll view's own background would otherwise swallow the touch that
// leaves the home screen. The card template is inside the form, so its copies inherit this.
void HomeForm::LetTouchesPassOutsideButtons() {
    std::vector<engine::Graphic*> graphics;
    gameObject()->GetComponentsInChildren<engine::Graphic>(graphics, true);
    for (engine::Graphic* graphic : graphics) {
        // A graphic that belongs to a selectable control keeps its raycast target, so a button's
        // own picture still takes the press.
        if (!graphic->gameObject()->GetComponentInParent<engine::Selectable>()) {
            graphic->SetRaycastTarget(false);
        }
    }
}

void HomeForm::OnOpen(const std::any& userData) {
    GameUIFormLogic::OnOpen(userData);
    if (levelText) {
        const GameDataSystem* data = GameDataSystem::Get();
        // Without save data the title falls back to level 1.
        levelText->SetText("LEVEL " + std::to_string(data ? data->Level() : 1));
    }
    PulseTapHint();
}

void HomeForm::OnClose(bool isShutdown, const std::any& userData) {
    if (notEnoughCoins) {
        // The position is left where the float stopped; the next NotEnoughCoinsMoveUp resets it.
        engine::Tweens::KillTarget(notEnoughCoins->transform());
        notEnoughCoins->SetAlpha(0.0f);
    }
    if (tapHint) {
        engine::Tweens::KillTarget(tapHint->transform());
    }
    GameUIFormLogic::OnClose(isShutdown, userData);
}

void HomeForm::PulseTapHint() {
    if (!tapHint) {
        return;
    }
    engine::Transform* hint = tapHint->transform();
    engine::Tweens::KillTarget(hint);
    // The scale goes back to one after the old pulse is killed, so the yoyo swings between 1 and
    // 1.08 and not from a size left mid-pulse.
    hint->SetLocalScale(engine::Vector3::one());
    engine::DOScale(hint, 1.08f, 0.6f)
        .SetEase(engine::Ease::InOutSine)
        .SetLoops(-1, engine::LoopType::Yoyo)
        .SetLink(tapHint->gameObject())
        .SetUpdate(true);
}

void HomeForm::NotEnoughCoinsMoveUp() {
    if (!notEnoughCoins) {
        return;
    }
    engine::Transform* message = notEnoughCoins->transform();
    // A press during an earlier float kills both its move and its fade, then starts over at full
    // alpha.
    engine::Tweens::KillTarget(message);
    notEnoughCoins->SetAlpha(1.0f);
    message->SetLocalPosition(notEnoughCoinsInitPos);
    const engine::Vector3 end =
        notEnoughCoinsMovePos ? notEnoughCoinsMovePos->transform()->localPosition() : notEnoughCoinsInitPos;
    engine::DOLocalMove(message, end, NotEnoughCoinsMoveSeconds)
        .SetDelay(NotEnoughCoinsDelaySeconds)
        .SetLink(notEnoughCoins->gameObject())
        .SetUpdate(true);
    engine::CanvasGroup* group = notEnoughCoins;
    engine::Tweens::To([group] { return group->alpha(); }, [group](float a) { group->SetAlpha(a); }, 0.0f,
                       NotEnoughCoinsMoveSeconds)
        .SetDelay(NotEnoughCoinsDelaySeconds)
        .SetTarget(message)
        .SetLink(notEnoughCoins->gameObject())
        .SetUpdate(true);
}

int HomeForm::VisibleUpgradeButtonCount() const {
    return upgradeList ? upgradeList->VisibleButtonCount() : 0;
}

engine::Button* HomeForm::VisibleUpgradeButton(int k) const {
    UpgradeButton* card = upgradeList ? upgradeList->VisibleButton(k) : nullptr;
    return card ? card->Button() : nullptr;
}

void HomeForm::RegisterType() {
    engine::TypeRegistry::Register<HomeForm>("HomeForm")
        .Base<GameUIFormLogic>()
        .Field("notEnoughCoins", &HomeForm::notEnoughCoins)
        .Field("notEnoughCoinsMovePos", &HomeForm::notEnoughCoinsMovePos)
        .Field("upgradeList", &HomeForm::upgradeList)
        .Field("levelText", &HomeForm::levelText)
        .Field("tapHint", &HomeForm::tapHint);
}

}  // namespace game

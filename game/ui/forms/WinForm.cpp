/*
 * Shows the result of a won race, plays progress towards the next car and pays out the reward.
 * OnOpen resets the screen, prepares the unlock panel and starts a coroutine that fills the bar,
 * may open the unlocking form and then grows the reward button. Callbacks that can arrive late
 * hold a weak reference to openToken, which is replaced at each open and dropped at close, and
 * they check it before touching the form. A press on the reward button sends the coins through the
 * common form, or pays them directly without it, and then closes this screen.
 */
#include "game/ui/forms/WinForm.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/assets/Texture2D.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/CommonUtility.h"
#include "game/core/Exceptions.h"
#include "game/core/ResourceUtility.h"
#include "game/data/save/GameDataSystem.h"
#include "game/data/settings/GameSetting.h"
#include "game/data/settings/SettingUtility.h"
#include "game/data/tables/CarTable.h"
#include "game/services/sound/SoundUtility.h"
#include "game/ui/UIUtility.h"
#include "game/ui/forms/CommonForm.h"
#include "game/ui/forms/WinNewCarUnlockingForm.h"

namespace game {
namespace {

// The level the player has reached is past the designed ones: nothing is left to unlock.
bool BeyondLastLevel() {
    // With a MaxLevel of 30, level 30 is still a designed level and 31 is beyond. When the save
    // data or the settings are absent the answer is no.
    const GameDataSystem* data = GameDataSystem::Get();
    const GameSetting* setting = SettingUtility::GameSetting();
    return data && setting && data->CurrentLevel() > setting->MaxLevel();
}

const table::CarTable::Value* FindCarRow(CarType type) {
    const std::string_view name = CarTypeName(type);
    const auto& rows = table::CarTable::values();
    // The table stores the car type as text, so the match is by name and the first row with that
    // name is taken.
    const auto row = std::find_if(rows.begin(), rows.end(), [&](const auto& r) { return r.CarType() == name; });
    return row == rows.end() ? nullptr : &*row;
}

bool ReachesTheEnd(float process) {
    // Allows for float rounding: 0.99995 counts as complete, 0.999 does not.
    return process >= 1.0f - 1e-4f;
}

void SetActive(engine::GameObject* object, bool active) {
    // Parts the template leaves unassigned are skipped, so callers need no null checks of their
    // own.
    if (object) {
        object->SetActive(active);
    }
}

void SetActive(const engine::RectTransform* rect, bool active) {
    if (rect) {
        rect->gameObject()->SetActive(active);
    }
}

}  // namespace

void WinForm::OnInit(const std::any& userData) {
    GameUIFormLogic::OnInit(userData);
    if (rewardButton) {
        rewardButton->onClick().AddListener([this] { OnRewardClicked(); });
    }
}

void WinForm::OnOpen(const std::any& userData) {
    GameUIFormLogic::OnOpen(userData);
    SoundUtility::PlayResultSound(true);
    // A fresh token makes callbacks left from an earlier open see theirs as expired.
    openToken = std::make_shared<int>(0);
    // Cleared first, so an open without a parameter does not reuse the last reward or callback.
    parameter = {};
    if (const auto* given = std::any_cast<OpenParameter>(&userData)) {
        parameter = *given;
    }
    // Stopped before the scales are reset below, or a tween left running would overwrite them.
    StopOpenAnimation();
    if (rewardButton) {
        rewardButtonClickEffect.Reset(rewardButton->transform());
        rewardButton->SetInteractable(true);
    }
    if (backGroundCanvasGroup) {
        backGroundCanvasGroup->transform()->SetLocalScale(engine::Vector3::one());
        backGroundCanvasGroup->SetBlocksRaycasts(true);
    }
    if (rewardCoinText) {
        rewardCoinText->SetText(fmt::format("+{}", parameter.gainCoinCount));
    }
    const bool beyondLastLevel = BeyondLastLevel();
    if (beyondLastLevel) {
        // No type means PrepareUnlockPanel hides the panel and the opening goes straight to the
        // button.
        parameter.nextUnlockCarType = CarType::None;
    }
    PrepareUnlockPanel(parameter.nextUnlockCarType);
    const bool unlockSequence = !beyondLastLevel && parameter.nextUnlockCarType != CarType::None;
    openAnimation = CommonUtility::StartCoroutine(OpeningAnimation(unlockSequence));
    if (!openAnimation.IsValid() && rewardButton) {
        rewardButton->transform()->SetLocalScale(engine::Vector3::one());  // no runner: nothing would grow it
    }
}

void WinForm::PrepareUnlockPanel(CarType type) {
    if (type == CarType::None) {
        SetActive(unlockPanel, false);
        // This path leaves before the reward button is shrunk to zero; that is done just for the
        // unlock sequence.
        return;
    }
    SetActive(unlockPanel, true);
    // Hidden until the sprite arrives, so the images are not seen without their picture.
    SetActive(unlockCarImageRoot, false);
    const table::CarTable::Value* row = FindCarRow(type);
    if (!row || row->IconName().empty()) {
        throw GameLogicException(fmt::format("未在{0}中找到{1}", "CarTable", CarTypeName(type)));
    }
    std::weak_ptr<int> open = openToken;
    iconLoadId = ResourceUtility::LoadSprite("car/" + row->IconName(), [this, open](engine::Texture2D* sprite) {
        // The token is tested before any member is used. A sprite that arrives after the close has
        // no owner, so it is given back here.
        if (open.expired() || !sprite) {
            ResourceUtility::UnLoadAsset(sprite);
            return;
        }
        ResourceUtility::UnLoadAsset(loadedIcon);
        loadedIcon = sprite;
        for (engine::Image* image : {unlockCarBackImage, unlockCarProcessImage}) {
            if (image) {
                image->SetSprite(sprite);
            }
        }
        SetActive(unlockCarImageRoot, true);
    });
    ShowProgress(0.0f);
    if (rewardButton) {
        rewardButton->transform()->SetLocalScale(engine::Vector3::zero());
        rewardButton->SetInteractable(true);
    }
    if (rewardButtonClickEffect.canvasGroup) {
        rewardButtonClickEffect.canvasGroup->SetAlpha(1.0f);
    }
}

void WinForm::ShowProgress(float x) {
    if (unlockCarProcessImage) {
        // The two fills run against each other: at 0.29 this image is filled to 0.71 and the bar
        // to 0.29.
        unlockCarProcessImage->SetFillAmount(1.0f - x);
    }
    if (unlockCarProcessBarImage) {
        unlockCarProcessBarImage->SetFillAmount(x);
    }
    if (unlockCarProcessText) {
        // The small lift keeps 0.29 from reading as 28 through float rounding.
        const int percent = static_cast<int>(std::floor(x * 100.0f + 1e-3f));
        unlockCarProcessText->SetText(fmt::format("{}% PROGRESS", percent));
    }
}

Routine WinForm::OpeningAnimation(bool unlockSequence) {
    if (unlockSequence) {
        const engine::TweenHandle bar = PlayUnlockProgress();
        // The wait ends when the bar is no longer active, whether it finished or was killed.
        co_yield WaitUntil([bar] { return !bar.IsActive(); });
        co_yield WaitForSecondsRealtime(UnlockPauseSeconds);
        if (ReachesTheEnd(parameter.nextUnlockCarProcess)) {
            // The routine does not wait for the unlocking form; the reward button grows while that
            // form opens.
            StartUnlockPresentation();
        }
    }
    const engine::TweenHandle in = PlayRewardButtonIn();
    co_yield WaitUntil([in] { return !in.IsActive(); });
}

engine::TweenHandle WinForm::PlayUnlockProgress() {
    // Shared between the getter and the setter, which outlive this call. A negative start is
    // raised to 0.
    auto x = std::make_shared<float>(std::max(parameter.lastUnlockCarProcess, 0.0f));
    ShowProgress(*x);
    return engine::Tweens::To([x] { return *x; },
                              [this, x](float v) {
                                  *x = v;
                                  ShowProgress(v);
                              },
                              parameter.nextUnlockCarProcess, UnlockBarSeconds)
        .SetTarget(this)
        .SetLink(gameObject())
        .SetUpdate(true);
}

engine::TweenHandle WinForm::PlayRewardButtonIn() {
    if (!rewardButton) {
        // An empty handle is not active, so the coroutine's wait ends at once.
        return {};
    }
    return engine::DOScale(rewardButton->transform(), 1.0f, 0.4f).SetEase(engine::Ease::OutBack).SetUpdate(true);
}

void WinForm::StartUnlockPresentation() {
    const int unlockForm = WinNewCarUnlockingForm::UniqueId();
    if (UIUtility::IsFormOpenedOrOpening(unlockForm)) {
        return;
    }
    const table::CarTable::Value* row = FindCarRow(parameter.nextUnlockCarType);
    WinNewCarUnlockingForm::OpenParameter unlock;
    unlock.unlockCarType = parameter.nextUnlockCarType;
    unlock.unlockCarDescription = row ? row->CarDescription() : std::string();
    // The sprite is lent, not handed over: this form still unloads it, which is why OnClose closes
    // the unlocking form first.
    unlock.unlockCarSprite = unlockCarBackImage ? unlockCarBackImage->sprite() : nullptr;
    if (unlockCarImageRoot) {
        unlock.unlockImageInitialAnchoredPosition = unlockCarImageRoot->anchoredPosition();
    }
    std::weak_ptr<int> open = openToken;
    unlock.onClose = [this, open] {
        if (open.expired()) {
            return;
        }
        SetActive(unlockCarImageRoot, true);
        if (backGroundCanvasGroup) {
            // A shrink still running would pull the background back towards zero after its scale
            // is restored.
            engine::Tweens::KillTarget(backGroundCanvasGroup->transform());
            backGroundCanvasGroup->transform()->SetLocalScale(engine::Vector3::one());
            backGroundCanvasGroup->SetBlocksRaycasts(true);
        }
    };
    if (backGroundCanvasGroup) {
        // Blocked before the form is requested, so the background takes no touches while it opens.
        backGroundCanvasGroup->SetBlocksRaycasts(false);
    }
    UIUtility::OpenForm(
        unlockForm,
        [this, open, unlockForm](GameUIFormLogic*) {
            if (open.expired()) {
                UIUtility::CloseForm(unlockForm);  // the win screen closed while this one was opening
                return;
            }
            // Hidden only once the other form is open, so the car stays visible until then.
            SetActive(unlockCarImageRoot, false);
            if (backGroundCanvasGroup) {
                engine::DOScale(backGroundCanvasGroup->transform(), 0.0f, 0.5f).SetUpdate(true);
            }
        },
        unlock);
}

void WinForm::OnRewardClicked() {
    if (!Available() || !rewardButton || !rewardButton->interactable()) {
        return;
    }
    // Disabled before anything is paid, so a second tap cannot start a second payment.
    rewardButton->SetInteractable(false);
    rewardButtonClickEffect.Play(rewardButton->transform());
    std::weak_ptr<int> open = openToken;
    // Runs once, when the coins are paid; the form closes only if this open is still on screen.
    auto collected = [onComplete = parameter.onComplete, open] {
        if (onComplete) {
            onComplete();
        }
        if (!open.expired()) {
            UIUtility::CloseForm(UniqueId());
        }
    };
    if (auto* common = UIUtility::GetForm<CommonForm>(CommonForm::UniqueId())) {
        // The common form raises the balance itself when the burst is settled, so this branch must
        // not add the coins as well.
        common->BurstCoinAndDiamondAnimation(parameter.gainCoinCount, 0, rewardButton->transform()->position(),
                                             collected);
        return;
    }
    // Nothing to fly the coins to: pay them here rather than leave the player on a dead button.
    if (GameDataSystem* data = GameDataSystem::Get(); data && parameter.gainCoinCount > 0) {
        data->IncreaseCoin(parameter.gainCoinCount);
    }
    collected();
}

void WinForm::StopOpenAnimation() {
    // The coroutine is stopped before the tweens. Killing the bar first would satisfy its wait,
    // and the routine could go on to the next step.
    CommonUtility::StopCoroutine(openAnimation);
    openAnimation = {};
    engine::Tweens::KillTarget(this);
    if (rewardButton) {
        engine::Tweens::KillTarget(rewardButton->transform());
    }
    if (backGroundCanvasGroup) {
        engine::Tweens::KillTarget(backGroundCanvasGroup->transform());
    }
}

void WinForm::OnClose(bool isShutdown, const std::any& userData) {
    // The presentation belongs to this screen: it must not outlive it.
    if (!isShutdown && UIUtility::IsFormOpened(WinNewCarUnlockingForm::UniqueId())) {
        UIUtility::CloseForm(WinNewCarUnlockingForm::UniqueId());
    }
    StopOpenAnimation();
    // Dropped before the load is stopped, so an icon that still arrives is unloaded by its
    // callback and not shown.
    openToken.reset();
    ResourceUtility::TryStopLoadingResource(iconLoadId);
    iconLoadId = -1;
    for (engine::Image* image : {unlockCarBackImage, unlockCarProcessImage}) {
        if (image) {
            // The images let go of the sprite before it is unloaded below.
            image->SetSprite(nullptr);
        }
    }
    ResourceUtility::UnLoadAsset(loadedIcon);
    loadedIcon = nullptr;
    GameUIFormLogic::OnClose(isShutdown, userData);
}

void WinForm::OnDestroy() {
    // The late callbacks hold a plain pointer to this form, and an expired token is what keeps
    // them from using it once the form is destroyed.
    openToken.reset();
    CommonUtility::StopCoroutine(openAnimation);
}

void WinForm::RegisterType() {
    engine::TypeRegistry::Register<WinForm>("WinForm")
        .Base<GameUIFormLogic>()
        .Field("rewardButton", &WinForm::rewardButton)
        .Field("rewardCoinText", &WinForm::rewardCoinText)
        .Field("rewardButtonClickEffect", &WinForm::rewardButtonClickEffect)
        .Field("unlockPanel", &WinForm::unlockPanel)
        .Field("unlockCarImageRoot", &WinForm::unlockCarImageRoot)
        .Field("unlockCarProcessText", &WinForm::unlockCarProcessText)
        .Field("unlockCarBackImage", &WinForm::unlockCarBackImage)
        .Field("unlockCarProcessImage", &WinForm::unlockCarProcessImage)
        .Field("unlockCarProcessBarImage", &WinForm::unlockCarProcessBarImage)
        .Field("backGroundCanvasGroup", &WinForm::backGroundCanvasGroup);
}

}  // namespace game

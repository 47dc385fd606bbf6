/*
 * Runs one upgrade card from creation through repeated showing and hiding to its destruction.
 * OnShow binds a car row, Refresh derives the level and price from the save, and LoadIcon fetches
 * the picture; OnHide undoes this so the card can be bound to another row. A press pays, stores
 * the new level, reports it, refreshes the texts and flips the card. When the flip ends at the
 * highest level, the card asks its list to rebuild.
 */
#include "game/ui/forms/UpgradeButton.h"

#include <string>

#include "engine/assets/Texture2D.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/ResourceUtility.h"
#include "game/data/save/GameDataSystem.h"
#include "game/data/settings/GameSetting.h"
#include "game/data/settings/SettingUtility.h"
#include "game/data/tables/UpgradePriceTable.h"
#include "game/services/analytics/ReportEventSystem.h"
#include "game/ui/forms/HomeForm.h"
#include "game/ui/forms/UpgradeList.h"

namespace game {

bool UpgradeButton::CanUpgradeByCoin() const {
    // A balance equal to the price is enough: 100 coins buy an upgrade that costs 100.
    return gameData && gameData->Coin() >= currentPrice;
}

void UpgradeButton::OnCreate(UpgradeList* owner) {
    list = owner;
    gameData = GameDataSystem::Get();
    // The cast gives null when the list sits in another kind of form; a press without enough coins
    // then shows no message.
    homeForm = owner ? dynamic_cast<HomeForm*>(owner->OwnerForm()) : nullptr;
    if (button) {
        button->onClick().AddListener([this] { OnClickUpgrade(); });
    }
}

void UpgradeButton::OnShow(const table::CarTable::Value& row) {
    // The same vehicle shown again keeps its texts and icon, so a level changed elsewhere is not
    // picked up here until OnHide has cleared the row.
    if (buttonCarValue && buttonCarValue->Id() == row.Id()) {
        return;
    }
    buttonCarValue = row;
    if (carTypeText) {
        carTypeText->SetText(row.UpgradeShowName());
    }
    Refresh();
    LoadIcon();
}

void UpgradeButton::OnHide() {
    ReleaseIcon();
    // A flip cut short (the list rebuilt, the form closed) leaves the card flat and pressable.
    StopFlip();
    // The icon is gone: a card shown again for the same vehicle must load it again.
    buttonCarValue.reset();
}

void UpgradeButton::Refresh() {
    if (!buttonCarValue || !gameData) {
        return;
    }
    currentLevel = gameData->GetUpgradeCarLevel(buttonCarValue->Id());
    // The price is looked up by the current level, so at level 3 the card shows the price in row
    // 3, which pays for level 4.
    currentPrice = table::UpgradePriceTable::GetValueOrClampToMaxIdValue(currentLevel).Price();
    if (levelText) {
        levelText->SetText("LV." + std::to_string(currentLevel));
    }
    if (priceText) {
        priceText->SetText(std::to_string(currentPrice));
    }
}

void UpgradeButton::LoadIcon() {
    // The former icon and any load under way are dropped first, so the card holds at most one
    // sprite and one load.
    ReleaseIcon();
    if (!iconImage || !buttonCarValue) {
        return;
    }
    engine::Image* icon = iconImage;
    loadingIconId =
        ResourceUtility::LoadSprite("car/" + buttonCarValue->IconName(), [this, icon](engine::Texture2D* sprite) {
            loadingIconId = -1;
            if (!sprite) {
                return;
            }
            loadedIconSprite = sprite;
            icon->SetSprite(sprite);
            engine::Tweens::DOFade([icon] { return icon->color(); }, [icon](engine::Color c) { icon->SetColor(c); },
                                   1.0f, IconFadeSeconds)
                .SetTarget(icon)
                .SetLink(icon->gameObject())
                .SetUpdate(true);
        });
}

void UpgradeButton::ReleaseIcon() {
    ReleaseIconSprite();
    if (iconImage) {
        iconImage->SetSprite(nullptr);
        // Stops a fade still running, which would otherwise raise the alpha again after it is
        // cleared. From alpha 0 the next icon fades in over 0.5 seconds.
        engine::Tweens::KillTarget(iconImage);
        engine::Color clear = iconImage->color();
        clear.a = 0.0f;
        iconImage->SetColor(clear);
    }
}

// A load still in flight is unloaded when it arrives.
void UpgradeButton::ReleaseIconSprite() {
    if (loadingIconId >= 0) {
        ResourceUtility::TryStopLoadingResource(loadingIconId);
        loadingIconId = -1;
    }
    if (loadedIconSprite) {
        ResourceUtility::UnLoadAsset(loadedIconSprite);
        loadedIconSprite = nullptr;
    }
}

void UpgradeButton::OnClickUpgrade() {
    if (!buttonCarValue || !gameData) {
        return;
    }
    if (!CanUpgradeByCoin()) {
        if (homeForm) {
            homeForm->NotEnoughCoinsMoveUp();
        }
        return;
    }
    gameData->IncreaseCoin(-currentPrice);
    // The level is read from the save again and raised by one, so a card at level 3 stores 4.
    currentLevel = gameData->GetUpgradeCarLevel(buttonCarValue->Id()) + 1;
    gameData->SetUpgradeCarType(buttonCarValue->Id(), currentLevel);
    // Called after the payment and the new level are stored, since the report carries the new
    // level and the coins that remain. It reads the row unchecked and relies on the test at the
    // top of this method.
    ReportUpgrade(*gameData);
    Refresh();
    Flip();
}

void UpgradeButton::ReportUpgrade(const GameDataSystem& data) const {
    ReportEventSystem* report = ReportEventSystem::Get();
    if (!report) {
        return;
    }
    const GameSetting* setting = SettingUtility::GameSetting();
    report->ReportPlayerUpgrade(data.Level(), data.LoadLevelTimes(), buttonCarValue->CarType(), currentLevel,
                                setting ? setting->SuccessGainCoin() : 0, data.Coin());
}

void UpgradeButton::Flip() {
    StopFlip();
    if (button) {
        // Must follow StopFlip, which makes the button pressable again.
        button->SetInteractable(false);
    }
    if (!buttonRoot) {
        if (button) {
            button->SetInteractable(true);
        }
        return;
    }
    engine::Transform* root = buttonRoot->transform();
    // Half a second to edge-on at 90 degrees and half a second back, so the button is locked for
    // one second.
    engine::Tweens::Sequence()
        .Append(engine::DOLocalRotate(root, engine::Vector3(0.0f, 90.0f, 0.0f), FlipHalfSeconds))
        .Append(engine::DOLocalRotate(root, engine::Vector3::zero(), FlipHalfSeconds))
        .SetTarget(root)
        .SetLink(buttonRoot->gameObject())
        .SetUpdate(true)
        .OnComplete([this] {
            if (list && buttonCarValue && currentLevel >= table::UpgradePriceTable::GetMaxId()) {
                // Left until the flip ends, so the player sees it before the rebuild takes the
                // vehicle off the list. The rebuild hides this card, which clears its row.
                list->OnCarUpgradeToMaxLevel(*buttonCarValue);
            }
            if (button) {
                button->SetInteractable(true);
            }
        });
}

void UpgradeButton::StopFlip() {
    if (buttonRoot) {
        engine::Tweens::KillTarget(buttonRoot->transform());
        buttonRoot->transform()->SetLocalEulerAngles(engine::Vector3::zero());
    }
    if (button) {
        button->SetInteractable(true);
    }
}

// The card's objects go with it: only the sprite is given back.
void UpgradeButton::OnDestroy() {
    // This also stops a load in flight, whose callback holds a pointer to this card.
    ReleaseIconSprite();
}

void UpgradeButton::RegisterType() {
    engine::TypeRegistry::Register<UpgradeButton>("UpgradeButton")
        .Field("rootRectTransform", &UpgradeButton::rootRectTransform)
        .Field("iconImage", &UpgradeButton::iconImage)
        .Field("button", &UpgradeButton::button)
        .Field("carTypeText", &UpgradeButton::carTypeText)
        .Field("buttonRoot", &UpgradeButton::buttonRoot)
        .Field("levelText", &UpgradeButton::levelText)
        .Field("priceText", &UpgradeButton::priceText);
}

}  // namespace game

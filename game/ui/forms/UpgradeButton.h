#pragma once

#include <cstdint>
#include <optional>

#include "engine/scene/Behaviour.h"
#include "game/data/tables/CarTable.h"
#include "game/ui/widgets/ScrollListEnhancement.h"

namespace engine {
class Button;
class Image;
class RectTransform;
class Text;
class Texture2D;
}  // namespace engine

namespace game {

class GameDataSystem;
class HomeForm;
class UpgradeList;

// One upgrade card of the home screen's list: a vehicle's icon, name, upgrade level and the price
// of its next level. A press buys that level when the coins allow, and the card flips; without the
// coins the home screen's not-enough-coins message floats up instead. The card cannot be pressed
// while it flips.
class UpgradeButton final : public engine::Behaviour, public ScrollListEnhancement::IItem {
public:
    static constexpr float FlipHalfSeconds = 0.5f;
    static constexpr float IconFadeSeconds = 0.5f;

    engine::RectTransform* RootRectTransform() override { return rootRectTransform; }
    // The engine button a player presses (the autopilot taps it at its screen position).
    engine::Button* Button() const { return button; }
    engine::Image* IconImage() const { return iconImage; }
    engine::Text* CarTypeText() const { return carTypeText; }
    engine::Text* LevelText() const { return levelText; }
    engine::Text* PriceText() const { return priceText; }
    engine::RectTransform* ButtonRoot() const { return buttonRoot; }

    bool CanUpgradeByCoin() const;
    std::int32_t CurrentPrice() const { return currentPrice; }
    std::int32_t CurrentLevel() const { return currentLevel; }
    // The car-table row shown; none before the first show.
    const std::optional<table::CarTable::Value>& ButtonCarValue() const { return buttonCarValue; }
    bool IsIconLoading() const { return loadingIconId >= 0; }

    void OnCreate(UpgradeList* list);
    void OnShow(const table::CarTable::Value& row);
    void OnHide();
    // What a press does.
    void OnClickUpgrade();

    static void RegisterType();

protected:
    void OnDestroy() override;

private:
    void Refresh();
    void LoadIcon();
    void ReleaseIcon();
    void ReleaseIconSprite();
    void Flip();
    void StopFlip();
    void ReportUpgrade(const GameDataSystem& data) const;

    engine::RectTransform* rootRectTransform = nullptr;
    engine::Image* iconImage = nullptr;
    engine::Button* button = nullptr;
    engine::Text* carTypeText = nullptr;
    engine::RectTransform* buttonRoot = nullptr;  // the part that flips
    engine::Text* levelText = nullptr;
    engine::Text* priceText = nullptr;

    UpgradeList* list = nullptr;
    GameDataSystem* gameData = nullptr;
    HomeForm* homeForm = nullptr;
    engine::Texture2D* loadedIconSprite = nullptr;
    int loadingIconId = -1;  // a sprite load in flight, or -1
    std::int32_t currentPrice = 0;
    std::int32_t currentLevel = 1;
    std::optional<table::CarTable::Value> buttonCarValue;
};

}  // namespace game

/*
 * Decides which vehicles can be upgraded and feeds them to the scroll list. OnInit binds the
 * callbacks that create, show and hide cards; OnOpen then gathers the rows and sets the item
 * count, and OnClose sets it to zero. The show callback looks a row up by index in
 * canUpgradeCarIds, so that vector has to be filled before the count is raised. A card that
 * reaches the highest level calls back to have the rows gathered again.
 */
#include "game/ui/forms/UpgradeList.h"

#include <string>

#include "engine/assets/TypeRegistry.h"
#include "game/core/Log.h"
#include "game/data/save/GameDataSystem.h"
#include "game/data/settings/GameSetting.h"
#include "game/data/settings/SettingUtility.h"
#include "game/data/tables/UpgradePriceTable.h"
#include "game/level/LevelContentSetting.h"
#include "game/level/LevelContentSettingSystem.h"
#include "game/ui/forms/UpgradeButton.h"
#include "game/ui/widgets/ScrollListEnhancement.h"

namespace game {
namespace {

std::vector<std::int32_t> OfferedCarIds(const GameDataSystem& data) {
    const GameSetting* setting = SettingUtility::GameSetting();
    // With a MaxLevel of 30, level 30 still uses its own content setting and level 31 is the first
    // to offer the saved vehicles.
    if (setting && data.CurrentLevel() > setting->MaxLevel()) {
        // The save is the player's file, not content: a vehicle the table no longer has is skipped.
        std::vector<std::int32_t> saved;
        for (const auto& [carId, level] : data.CarLevels()) {
            if (table::CarTable::valueDic().contains(carId)) {
                saved.push_back(carId);
            } else {
                Log::Warning("The save holds an upgrade level for car id " + std::to_string(carId) +
                             ", which the car table does not have");
            }
        }
        return saved;
    }
    const LevelContentSettingSystem* levels = LevelContentSettingSystem::Get();
    const LevelContentSetting* level = levels ? levels->LevelContentSetting() : nullptr;
    if (!level) {
        Log::Error("No level setting to offer upgrades from");
        return {};
    }
    return level->CanUpgradeCarIds();
}

}  // namespace

std::vector<table::CarTable::Value> UpgradeList::GetCanUpgradeCarValues() {
    GameDataSystem* data = GameDataSystem::Get();
    if (!data) {
        return {};
    }
    const int max = table::UpgradePriceTable::GetMaxId();
    std::vector<table::CarTable::Value> rows;
    for (const std::int32_t carId : OfferedCarIds(*data)) {
        // The highest id in the price table is also the highest level: if it is 10, a car at level
        // 9 is listed and one at level 10 is not.
        if (data->GetUpgradeCarLevel(carId) < max) {
            // Ids from the save were checked against the table in OfferedCarIds, while ids from a
            // level setting arrive here unchecked.
            rows.push_back(table::CarTable::GetValueOrThrErr(carId));
        }
    }
    return rows;
}

void UpgradeList::OnInit(const std::any& userData) {
    StaticUIElement::OnInit(userData);
    if (!scrollListEnhancement) {
        return;
    }
    scrollListEnhancement->BindCallback(
        [this](ScrollListEnhancement::IItem* item) {
            if (auto* card = dynamic_cast<UpgradeButton*>(item)) {
                // The card keeps this pointer to reach the home form and to ask for a rebuild.
                card->OnCreate(this);
            }
        },
        [this](ScrollListEnhancement::IItem* item, int index) {
            auto* card = dynamic_cast<UpgradeButton*>(item);
            // An index outside the current rows leaves the card as it is.
            if (card && index >= 0 && index < static_cast<int>(canUpgradeCarIds.size())) {
                card->OnShow(canUpgradeCarIds[static_cast<std::size_t>(index)]);
            }
        },
        [](ScrollListEnhancement::IItem* item, int /*index*/) {
            if (auto* card = dynamic_cast<UpgradeButton*>(item)) {
                card->OnHide();
            }
        });
}

void UpgradeList::OnOpen(const std::any& /*userData*/) {
    canUpgradeCarIds = GetCanUpgradeCarValues();
    if (scrollListEnhancement) {
        scrollListEnhancement->RefreshItemCount(static_cast<int>(canUpgradeCarIds.size()));
    }
}

void UpgradeList::OnClose() {
    if (scrollListEnhancement) {
        // Hiding the cards releases their icons, stops their flips and clears their rows. The next
        // open therefore reads levels and prices afresh, where OnShow would skip a card still
        // bound to the same vehicle.
        scrollListEnhancement->RefreshItemCount(0);
    }
}

void UpgradeList::OnCarUpgradeToMaxLevel(const table::CarTable::Value& /*row*/) {
    // The row argument is not needed, because the vehicle now fails the level test and drops out
    // when the rows are gathered again.
    canUpgradeCarIds = GetCanUpgradeCarValues();
    if (scrollListEnhancement) {
        // Down to none and back: every card is shown afresh for the rows that moved up.
        scrollListEnhancement->RefreshItemCount(0);
        scrollListEnhancement->RefreshItemCount(static_cast<int>(canUpgradeCarIds.size()));
    }
}

int UpgradeList::VisibleButtonCount() const {
    return scrollListEnhancement ? scrollListEnhancement->ShownCount() : 0;
}

UpgradeButton* UpgradeList::VisibleButton(int k) const {
    // Null when there is no scroll list or when the item is not an upgrade card.
    return scrollListEnhancement ? dynamic_cast<UpgradeButton*>(scrollListEnhancement->GetVisibleItem(k)) : nullptr;
}

void UpgradeList::RegisterType() {
    engine::TypeRegistry::Register<UpgradeList>("UpgradeList")
        .Base<StaticUIElement>()
        .Field("scrollListEnhancement", &UpgradeList::scrollListEnhancement);
}

}  // namespace game

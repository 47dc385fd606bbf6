#pragma once

#include <vector>

#include "game/data/tables/CarTable.h"
#include "game/ui/StaticUIElement.h"

namespace game {

class ScrollListEnhancement;
class UpgradeButton;

// The home screen's scrolling list of upgrade cards, one per vehicle that can still be upgraded.
class UpgradeList final : public StaticUIElement {
public:
    // The vehicles on offer, in display order: up to the last designed level those of the current
    // level's content setting, beyond it every vehicle with a saved upgrade level; only those below
    // the highest upgrade level. Asking creates a level-1 save entry for a vehicle that had none.
    // No current level setting: nothing on offer (logged).
    static std::vector<table::CarTable::Value> GetCanUpgradeCarValues();

    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnClose() override;
    // A vehicle reached the highest level: the list is rebuilt without it.
    void OnCarUpgradeToMaxLevel(const table::CarTable::Value& row);

    const std::vector<table::CarTable::Value>& CanUpgradeCarIds() const { return canUpgradeCarIds; }
    ScrollListEnhancement* ScrollList() const { return scrollListEnhancement; }
    // The cards now shown, in data order; the k-th or nullptr.
    int VisibleButtonCount() const;
    UpgradeButton* VisibleButton(int k) const;

    static void RegisterType();

private:
    ScrollListEnhancement* scrollListEnhancement = nullptr;
    std::vector<table::CarTable::Value> canUpgradeCarIds;
};

}  // namespace game

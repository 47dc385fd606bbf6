#pragma once

#include "game/ui/GameUIFormLogic.h"
#include "game/ui/UiDepth.h"

namespace game {

class CarTransformController;
class CurrentLevelProcessUpdater;

// The race HUD: the vehicle buttons along the bottom and the progress bar with the level caption
// at the top. Open from the race start until the first car finishes.
class BattleForm final : public GameUIFormOf<BattleForm> {
public:
    static constexpr const char* AssetName = "BattleForm";
    static constexpr int Depth = UiDepth::Control;

    // The vehicle buttons (CurrentCarTransformIcons, in key order).
    CarTransformController* CarTransformMenu() const { return carTransformMenu; }
    CurrentLevelProcessUpdater* Progress() const { return progress; }

    static void RegisterType();

private:
    CarTransformController* carTransformMenu = nullptr;
    CurrentLevelProcessUpdater* progress = nullptr;
};

}  // namespace game

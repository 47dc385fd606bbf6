#pragma once

#include <optional>
#include <vector>

#include "engine/math/Vector2.h"
#include "game/core/CarType.h"

namespace engine {
class RectTransform;
}

namespace app::bot {

// What a player can press on the open forms, found the way a person finds it: by looking at
// what is on the screen now. Nothing (null, empty) where the form is not open.

struct VehicleButton {
    game::CarType type = game::CarType::None;
    const engine::RectTransform* rect = nullptr;
};

struct UpgradeCard {
    const engine::RectTransform* rect = nullptr;
    bool affordable = false;
};

// The race HUD's vehicle buttons, in their order along the bottom.
std::vector<VehicleButton> VehicleButtons();
// The pressable vehicle button of `type`, or null; makes no list.
const engine::RectTransform* VehicleButtonOf(game::CarType type);
// The guide's highlighted button, while the guide asks for it.
const engine::RectTransform* GuideButton();
// The button that moves a result or reveal screen on: the new vehicle's dismiss, the rating
// window's close, the reward, try again, the vehicle choice's accept.
const engine::RectTransform* DialogButton();
// The home screen's upgrade cards that are on screen; empty when it is not open.
std::vector<UpgradeCard> UpgradeCards();
bool HomeOpen();
// A point of the touch area that starts the race from the home screen, outside every button.
std::optional<engine::Vector2> StartPoint();

}  // namespace app::bot

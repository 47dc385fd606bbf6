#include "app/bot/FormButtons.h"

namespace app::bot {

std::vector<VehicleButton> VehicleButtons() {
    return {};
}

const engine::RectTransform* GuideButton() {
    return nullptr;
}

const engine::RectTransform* DialogButton() {
    return nullptr;
}

std::vector<UpgradeCard> UpgradeCards() {
    return {};
}

bool HomeOpen() {
    return false;
}

std::optional<engine::Vector2> StartPoint() {
    return std::nullopt;
}

}  // namespace app::bot

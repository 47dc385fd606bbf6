/*
 * Turns number keys into taps on the race HUD's vehicle buttons, through an Update hook that lives
 * as long as the object. Only pressable buttons are counted, so a key's button shifts when an
 * earlier one is missing.
 */
#include "app/bot/KeyTaps.h"

#include <vector>

#include "app/bot/FormButtons.h"
#include "app/bot/ScreenTap.h"
#include "engine/platform/Input.h"

namespace app::bot {
namespace {

void TapFromKeys() {
    const std::vector<VehicleButton> buttons = VehicleButtons();
    for (std::size_t i = 0; i < buttons.size() && i < 8; ++i) {
        const auto key = static_cast<engine::KeyCode>(static_cast<int>(engine::KeyCode::Alpha1) + static_cast<int>(i));
        if (engine::Input::GetKeyDown(key)) {
            TapAt(buttons[i].rect);
        }
    }
}

}  // namespace

KeyTaps::KeyTaps() : hook(engine::MainLoop::AddHook(engine::LoopStage::Update, -950, [] { TapFromKeys(); })) {}

KeyTaps::~KeyTaps() {
    engine::MainLoop::RemoveHook(hook);
}

}  // namespace app::bot

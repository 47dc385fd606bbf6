#pragma once

#include <functional>

#include "game/ui/GameUIFormLogic.h"
#include "game/ui/UiDepth.h"
#include "game/ui/forms/ButtonClickEffect.h"

namespace engine {
class Button;
}

namespace game {

// The screen after a lost race: one "try again" button that leaves with a fade and a growth, then
// reports back. A loss pays nothing.
class LoseForm final : public GameUIFormOf<LoseForm> {
public:
    static constexpr const char* AssetName = "LoseForm";
    static constexpr int Depth = UiDepth::Common;

    using TryAgainButtonClickEffect = ButtonClickEffect;

    struct OpenParameter {
        std::function<void()> onComplete;  // when the button's growth ends, just before the form closes
    };

    // What the player presses to race the level again (the autopilot taps it too).
    engine::Button* TryAgainButton() const { return tryAgainButton; }

    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnClose(bool isShutdown, const std::any& userData) override;

    static void RegisterType();

private:
    void OnTryAgainClicked();
    // Reports the press once: when the growth ends, or when the form closes before that.
    void Complete(bool closeSelf);

    engine::Button* tryAgainButton = nullptr;
    TryAgainButtonClickEffect tryAgainButtonClickEffect;
    OpenParameter parameter;
    bool pressPending = false;
};

}  // namespace game

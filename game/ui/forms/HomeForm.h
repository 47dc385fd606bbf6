#pragma once

#include "engine/math/Vector3.h"
#include "game/ui/GameUIFormLogic.h"
#include "game/ui/UiDepth.h"

namespace engine {
class Button;
class CanvasGroup;
class RectTransform;
class Text;
}  // namespace engine

namespace game {

class UpgradeList;

// The screen before a race: the upgrade cards, and the message that floats up when the coins do
// not reach a price. Only its buttons catch touches: every other graphic of the template is made
// transparent to input when the form is set up, so a touch anywhere else reaches the control
// form's touch area below, which starts the race.
class HomeForm final : public GameUIFormOf<HomeForm> {
public:
    static constexpr const char* AssetName = "HomeForm";
    static constexpr int Depth = UiDepth::Common;
    static constexpr float NotEnoughCoinsDelaySeconds = 0.3f;
    static constexpr float NotEnoughCoinsMoveSeconds = 0.3f;

    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnClose(bool isShutdown, const std::any& userData) override;

    // Shows the message at its start, then after a short pause floats it up while it fades out.
    void NotEnoughCoinsMoveUp();

    UpgradeList* List() const { return upgradeList; }
    // The upgrade buttons a player can press now: those of the cards in view, in list order.
    int VisibleUpgradeButtonCount() const;
    // The k-th of them, or nullptr.
    engine::Button* VisibleUpgradeButton(int k) const;
    engine::CanvasGroup* NotEnoughCoins() const { return notEnoughCoins; }
    const engine::Vector3& NotEnoughCoinsInitPos() const { return notEnoughCoinsInitPos; }

    static void RegisterType();

private:
    void LetTouchesPassOutsideButtons();
    void PulseTapHint();

    engine::CanvasGroup* notEnoughCoins = nullptr;
    engine::RectTransform* notEnoughCoinsMovePos = nullptr;
    UpgradeList* upgradeList = nullptr;
    engine::Text* levelText = nullptr;         // "LEVEL {0}" of the save data's level, if present
    engine::RectTransform* tapHint = nullptr;  // the "tap to race" prompt, pulsing while open
    engine::Vector3 notEnoughCoinsInitPos;
};

}  // namespace game

#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "game/core/CarType.h"
#include "game/core/Routine.h"
#include "game/ui/GameUIFormLogic.h"
#include "game/ui/UiDepth.h"
#include "game/ui/forms/ButtonClickEffect.h"

namespace engine {
class Button;
class CanvasGroup;
class GameObject;
class Image;
class RectTransform;
class Text;
class Texture2D;
}  // namespace engine

namespace game {

// The screen after a won race: the coin reward on a big button, and how close the player now is to
// the next vehicle (its picture uncovers from left to right while the percentage counts up). When
// the bar reaches the end, WinNewCarUnlockingForm presents the vehicle. Pressing the reward button
// flies the coins to CommonForm's counter; once they are paid the form reports back and closes.
//
// The reward of a press is paid exactly once, whatever happens to either form meanwhile: CommonForm
// settles a burst that it cannot finish, and without CommonForm the coins are paid at once.
class WinForm final : public GameUIFormOf<WinForm> {
public:
    static constexpr const char* AssetName = "WinForm";
    static constexpr int Depth = UiDepth::Common;
    static constexpr float UnlockBarSeconds = 2.0f;
    static constexpr float UnlockPauseSeconds = 0.5f;

    using RewardButtonClickEffect = ButtonClickEffect;

    struct OpenParameter {
        std::function<void()> onComplete;  // once the reward is paid, just before the form closes
        std::int32_t gainCoinCount = 0;
        CarType nextUnlockCarType = CarType::None;  // None hides the unlock panel
        float nextUnlockCarProcess = 0.0f;          // 0..1, after this win
        float lastUnlockCarProcess = 0.0f;          // before this win; below 0 counts as 0
    };

    // What the player presses to collect the coins (the autopilot taps it too).
    engine::Button* RewardButton() const { return rewardButton; }
    engine::Text* RewardCoinText() const { return rewardCoinText; }
    engine::GameObject* UnlockPanel() const { return unlockPanel; }
    engine::Text* UnlockCarProcessText() const { return unlockCarProcessText; }
    engine::Image* UnlockCarBackImage() const { return unlockCarBackImage; }
    engine::Image* UnlockCarProcessImage() const { return unlockCarProcessImage; }
    engine::CanvasGroup* BackGroundCanvasGroup() const { return backGroundCanvasGroup; }
    // The vehicle the panel leads to, after the beyond-the-last-level rule.
    CarType NextUnlockCarType() const { return parameter.nextUnlockCarType; }

    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnClose(bool isShutdown, const std::any& userData) override;

    static void RegisterType();

protected:
    void OnDestroy() override;

private:
    void PrepareUnlockPanel(CarType type);
    void ShowProgress(float x);
    Routine OpeningAnimation(bool unlockSequence);
    engine::TweenHandle PlayUnlockProgress();
    engine::TweenHandle PlayRewardButtonIn();
    void StartUnlockPresentation();
    void OnRewardClicked();
    void StopOpenAnimation();

    engine::Button* rewardButton = nullptr;
    engine::Text* rewardCoinText = nullptr;
    RewardButtonClickEffect rewardButtonClickEffect;
    engine::GameObject* unlockPanel = nullptr;
    engine::RectTransform* unlockCarImageRoot = nullptr;
    engine::Text* unlockCarProcessText = nullptr;
    engine::Image* unlockCarBackImage = nullptr;
    engine::Image* unlockCarProcessImage = nullptr;
    engine::Image* unlockCarProcessBarImage = nullptr;  // optional: a bar filled as far as the picture
    engine::CanvasGroup* backGroundCanvasGroup = nullptr;

    OpenParameter parameter;
    Routine openAnimation;
    int iconLoadId = -1;
    engine::Texture2D* loadedIcon = nullptr;  // held from its arrival to the close
    // Lives for one open: a burst landing after the form closed (or reopened) finds it gone.
    std::shared_ptr<int> openToken;
};

}  // namespace game

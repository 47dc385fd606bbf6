#pragma once

#include <functional>
#include <string>

#include "engine/math/Vector2.h"
#include "game/core/CarType.h"
#include "game/ui/GameUIFormLogic.h"
#include "game/ui/UiDepth.h"

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
class Texture2D;
}  // namespace engine

namespace game {

// Presents a vehicle the win has just unlocked: its picture flies from where the win screen showed
// it to the middle, then the title, the description and the "get" button appear.
class WinNewCarUnlockingForm final : public GameUIFormOf<WinNewCarUnlockingForm> {
public:
    static constexpr const char* AssetName = "WinNewCarUnlockingForm";
    static constexpr int Depth = UiDepth::Common;
    static constexpr const char* OpenAnimId = "openAnim";

    struct OpenParameter {
        std::function<void()> onClose;  // after the form was closed by its button
        CarType unlockCarType = CarType::None;
        std::string unlockCarDescription;
        engine::Texture2D* unlockCarSprite = nullptr;
        engine::Vector2 unlockImageInitialAnchoredPosition;
    };

    // What the player presses to take the vehicle and go back to the win screen.
    engine::Button* GetCarButton() const { return getCarButton; }
    engine::Text* CarDescriptionText() const { return carDescriptionText; }
    engine::Image* UnlockCarImage() const { return unlockCarImage; }
    engine::RectTransform* UnlockCarImageRoot() const { return unlockCarImageRoot; }
    CarType UnlockCarType() const { return parameter.unlockCarType; }

    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnClose(bool isShutdown, const std::any& userData) override;

    static void RegisterType();

private:
    void OnGetCarClicked();
    void PlayOpenAnimation();

    engine::RectTransform* titleImageRoot = nullptr;
    engine::RectTransform* unlockCarImageRoot = nullptr;
    engine::Image* unlockCarImage = nullptr;
    engine::RectTransform* unlockCarAnimEndPoint = nullptr;
    engine::Text* carDescriptionText = nullptr;
    engine::GameObject* carDescriptionRoot = nullptr;
    engine::Button* getCarButton = nullptr;
    OpenParameter parameter;
};

}  // namespace game

#pragma once

#include "game/ui/GameUIFormLogic.h"
#include "game/ui/UiDepth.h"

namespace engine {
struct Color;
class GameObject;
class Image;
}  // namespace engine

namespace game {

// The full-screen black cover that fades between scenes, and a full-screen input blocker. Opened at
// start-up and never closed.
class BlackForm final : public GameUIFormOf<BlackForm> {
public:
    static constexpr const char* AssetName = "BlackForm";
    static constexpr int Depth = UiDepth::Highest;

    // Fades the mask in (out) over `duration` seconds; at once when it is not positive (an instant
    // hide leaves the colour as it was).
    void ShowBlackMask(float duration);
    void HideBlackMask(float duration);
    void EnableBlock(bool isEnable);
    bool IsBlocking() const;
    engine::Image* BlackImage() const { return blackImage; }

    void OnOpen(const std::any& userData) override;
    void OnClose(bool isShutdown, const std::any& userData) override;

    static void RegisterType();

private:
    void FadeTo(const engine::Color& end, float duration, bool disableAtEnd);
    // While the mask is shown opaque nothing under it can be seen: the renderer draws only its colour.
    void UpdateScreenCover();

    engine::Image* blackImage = nullptr;
    engine::GameObject* blocker = nullptr;
};

}  // namespace game

#pragma once

#include "engine/tween/TweenHandle.h"

namespace engine {
class CanvasGroup;
class Transform;
}  // namespace engine

namespace game {

// How a result screen's big button leaves when pressed: it fades out while it grows. Its tweens
// run on unscaled time, as the result screens play whatever the game's time scale.
struct ButtonClickEffect {
    engine::CanvasGroup* canvasGroup = nullptr;
    float scaleUpFactor = 1.5f;
    float scaleUpDuration = 0.5f;  // seconds

    // Starts the fade and the growth of `button`; returns the growth.
    engine::TweenHandle Play(engine::Transform* button) const;
    // Back to scale 1 and alpha 1, tweens of both stopped.
    void Reset(engine::Transform* button) const;

    static void RegisterType();
};

}  // namespace game

#pragma once

#include <functional>

#include "engine/scene/Behaviour.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenHandle.h"

namespace engine {
class RectTransform;
}

namespace game {

// A panel that slides in from an outside point to an inside point and back out.
class MoveInAndOutPanel : public engine::Behaviour {
public:
    using Callback = std::function<void()>;

    void MoveIn(Callback onComplete = nullptr);
    void MoveOut(Callback onComplete = nullptr);
    bool IsMoving() const { return isMoving; }

    engine::RectTransform* rootTransform = nullptr;
    engine::RectTransform* insidePoint = nullptr;
    engine::RectTransform* outsidePoint = nullptr;
    float moveInTime = 1.0f;  // seconds
    engine::Ease moveInEaseType = engine::Ease::OutCubic;
    float moveOutTime = 1.0f;
    engine::Ease moveOutEaseType = engine::Ease::InCubic;

    static void RegisterType();

protected:
    void OnDisable() override;

private:
    void Stop();

    bool isMoving = false;
    engine::TweenHandle tween;
};

}  // namespace game

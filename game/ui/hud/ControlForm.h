#pragma once

#include "engine/math/Vector2.h"
#include "engine/ui/PointerEventData.h"
#include "game/ui/GameUIFormLogic.h"
#include "game/ui/UiDepth.h"

namespace engine {
class RectTransform;
}

namespace game {

// The "tap to start" area shown before the race: every press on it fires
// OnPlayerTouchDownEventArgs. It covers the whole screen, and a press that nothing above it takes
// (a picture of a form above, not a button) counts as a press on it too, so no template can keep
// the player from starting; a deliberate input blocker (an EmptyButton) still blocks.
class ControlForm final : public GameUIFormOf<ControlForm> {
public:
    static constexpr const char* AssetName = "ControlForm";
    static constexpr int Depth = UiDepth::Control;

    ControlForm();
    ~ControlForm() override;

    // The touch area (the autopilot taps its centre).
    engine::RectTransform* TouchRectTransform() const { return touchRectTransform; }
    const engine::Vector2& ControlPanelSize() const { return controlPanelSize; }

    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnClose(bool isShutdown, const std::any& userData) override;

    static void RegisterType();

protected:
    void OnDestroy() override;

private:
    void OnTouchDown(const engine::PointerEventData* pointerEventData);
    void OnUnhandledPress(engine::PointerEventData& data);
    void StopListeningToUnhandledPresses();

    engine::RectTransform* touchRectTransform = nullptr;
    engine::Vector2 controlPanelSize{1080.0f, 1920.0f};
    int unhandledPressListener = 0;
};

}  // namespace game

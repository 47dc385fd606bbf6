#pragma once

#include <functional>
#include <map>
#include <vector>

#include "game/core/CarType.h"
#include "game/ui/GameUIFormLogic.h"
#include "game/ui/UiDepth.h"

namespace engine {
class Button;
class RectTransform;
class Text;
}  // namespace engine

namespace game {

class TransformCarSlot;

// The guide prompt: a copy of the HUD's vehicle row over it, the button of the vehicle to teach
// pulsing (on unscaled time, so it moves while the race is stopped) with a hand pointing at it, and
// the guide's text. Pressing it restarts the race and presses the HUD's own button.
class NoviceGuidanceForm final : public GameUIFormOf<NoviceGuidanceForm> {
public:
    static constexpr const char* AssetName = "NoviceGuidanceForm";
    static constexpr int Depth = UiDepth::Guide;
    static constexpr const char* GuideTweenId = "guideTween";

    struct OpenParameter {
        CarType guideType = CarType::None;         // the vehicle to teach
        std::function<void()> onGuideButtonClick;  // after the race restarts, before the change
    };

    // The pulsing button the player must press (the autopilot taps it); null when the HUD had no
    // button of the guide's vehicle.
    engine::Button* HighlightedButton() const;
    const std::map<CarType, TransformCarSlot*>& CurrentCarTransformIcons() const { return currentCarTransformIcons; }
    engine::Text* GuideText() const { return guideText; }

    // Every open rebuilds the row and the text: the prompt comes back in the same race, so the closed
    // form is kept for it.
    bool KeepWhenClosed() const override { return true; }
    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnClose(bool isShutdown, const std::any& userData) override;

    static void RegisterType();

private:
    // A button of the copied row, kept from an earlier open (the form is kept between prompts): an
    // open instantiates only the buttons the row did not have yet.
    struct RowCopy {
        TransformCarSlot* slot = nullptr;
        bool guided = false;  // made from the pulsing button's template
        bool inUse = false;
    };

    void RebuildRow();
    void HideRow();
    // A copy of that template for this open, made when none is free.
    TransformCarSlot* TakeCopy(bool guided);
    void OnGuideButtonClick();

    TransformCarSlot* transformCarSlot = nullptr;
    TransformCarSlot* transformCarGuideSlot = nullptr;
    engine::RectTransform* carTransformMenu = nullptr;
    engine::Text* guideText = nullptr;
    float selectScale = 1.2f;

    OpenParameter openParameter;
    std::map<CarType, TransformCarSlot*> currentCarTransformIcons;
    std::vector<RowCopy> rowCopies;
    engine::Button* listenedButton = nullptr;  // the pulsing copy, while it calls OnGuideButtonClick
    int guideListener = 0;
};

}  // namespace game

#pragma once

#include <vector>

#include "engine/math/Color.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIEvent.h"

namespace engine {
class Button;
class Text;
class Texture2D;
}  // namespace engine

namespace game {

// Gray-out of a group of images and texts: the images take the gray material, the texts the gray
// level of the colour they had when the handler woke.
class UIGrayHandler : public engine::Behaviour {
public:
    std::vector<engine::Image*>& Images() { return images; }
    std::vector<engine::Text*>& TMPTexts() { return tmpTexts; }
    void SetGray(bool isGray);

    static void RegisterType();

protected:
    void Awake() override;

private:
    std::vector<engine::Image*> images;
    std::vector<engine::Text*> tmpTexts;
    std::vector<engine::Color> originTextColors;
};

// Raises OnClick after validClickTimes clicks, each within validClickInterval seconds of the one
// before (a hidden debug tap, say). A late click resets the count and does not count itself.
class MultiClickInvoker : public engine::Component, public engine::IUIEventHandler {
public:
    engine::ClickEvent& OnClick() { return onClick; }
    // One click at unscaled time `t` (seconds).
    void Click(double t);

    bool HandlesUIEvent(engine::EventTriggerType type) const override {
        return type == engine::EventTriggerType::PointerClick;
    }
    void OnUIEvent(engine::EventTriggerType type, engine::PointerEventData& data) override;

    int validClickTimes = 2;
    float validClickInterval = 1.0f;

    static void RegisterType();

private:
    int clickCount = 0;
    double lastClickTime = 0.0;
    engine::ClickEvent onClick;
};

// An image whose first four vertices also carry a second texture-coordinate set, for materials
// that shade across the quad.
class ImageWithUV2 : public engine::Image {
public:
    void PopulateMesh(engine::UIMesh& mesh, float pixelsPerUnit) override;
};

// Draws nothing, still catches input over its rectangle.
class EmptyButton : public engine::Graphic {
public:
    void PopulateMesh(engine::UIMesh& /*mesh*/, float /*pixelsPerUnit*/) override {}
};

// A button whose icon shows one of two sprites.
class ToggleButton : public engine::Behaviour {
public:
    void On();
    void Off();
    engine::Image* ButtonImage() const;
    engine::ClickEvent* OnClick() const;

    engine::Button* button = nullptr;
    engine::Image* toggleIconImage = nullptr;
    engine::Texture2D* onSprite = nullptr;
    engine::Texture2D* offSprite = nullptr;

    static void RegisterType();
};

// Plays its sound (a GameSound id) whenever the button on its object is clicked, while enabled.
class ClickAudioPlayer : public engine::Behaviour {
public:
    void OnClick();
    int soundId = 0;

    static void RegisterType();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Button* listenedButton = nullptr;
    int listenerId = 0;
};

// An event trigger that passes what it has no entry for to the nearest object above that takes it,
// unless isStopAllEventPropagate is set.
class PropagateEventTrigger : public engine::EventTrigger {
public:
    void OnUIEvent(engine::EventTriggerType type, engine::PointerEventData& data) override;

    bool isStopAllEventPropagate = false;

    static void RegisterType();
};

// On a notched screen, stretches its rectangle over its parent inside the safe area.
class RectTransformNotchAdapter : public engine::Behaviour {
public:
    void Adapt();
    static void RegisterType();

protected:
    void Awake() override { Adapt(); }
};

}  // namespace game

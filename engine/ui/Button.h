#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Graphic;

// Something the player can press: it tints its target graphic by state (normal, pressed,
// disabled), presses in (scales down) while held, and is selectable.
class Selectable : public Component, public IUIEventHandler {
public:
    bool interactable() const { return interactable_; }
    void SetInteractable(bool value);
    Graphic* targetGraphic() const { return targetGraphic_; }
    void SetTargetGraphic(Graphic* graphic) { targetGraphic_ = graphic; }
    const Color& normalColor() const { return normalColor_; }
    void SetNormalColor(const Color& c) { normalColor_ = c; }
    const Color& pressedColor() const { return pressedColor_; }
    void SetPressedColor(const Color& c) { pressedColor_ = c; }
    const Color& disabledColor() const { return disabledColor_; }
    void SetDisabledColor(const Color& c) { disabledColor_ = c; }
    // Scale of the object while pressed; 1 keeps it still.
    float pressedScale() const { return pressedScale_; }
    void SetPressedScale(float scale) { pressedScale_ = scale; }

    // Its own switch and every canvas group above it.
    bool IsInteractable() const;
    bool isPressed() const { return pressed_; }

    bool HandlesUIEvent(EventTriggerType type) const override;
    void OnUIEvent(EventTriggerType type, PointerEventData& data) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Refresh();

private:
    friend void RegisterUiTypes();
    void SetPressed(bool pressed);

    bool interactable_ = true;
    Graphic* targetGraphic_ = nullptr;
    Color normalColor_ = Color::white();
    Color pressedColor_{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor_{0.78f, 0.78f, 0.78f, 0.5f};
    float pressedScale_ = 1.0f;
    bool pressed_ = false;
    bool hovered_ = false;
    Vector3 restScale_ = Vector3::one();
};

// Raises onClick when clicked (or submitted) while interactable.
class Button : public Selectable {
public:
    ClickEvent& onClick() { return onClick_; }

    bool HandlesUIEvent(EventTriggerType type) const override;
    void OnUIEvent(EventTriggerType type, PointerEventData& data) override;

private:
    ClickEvent onClick_;
};

}  // namespace engine

/*
 * Turns pointer events into a pressed state, a tint and a scale, and clicks into a callback.
 * Events change the state first and then refresh the tint, which is derived anew from the current
 * flags each time. The button handles click and submit itself and leaves the remaining events to
 * its base class.
 */
#include "engine/ui/Button.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace engine {

void Selectable::SetInteractable(bool value) {
    interactable_ = value;
    if (!value) {
        // Released before the refresh, so a control disabled while held gets its resting scale
        // back.
        SetPressed(false);
    }
    Refresh();
}

// Groups are looked up on each call, so a change in a parent group takes effect here at once but
// reaches the tint only at the next Refresh.
bool Selectable::IsInteractable() const {
    return interactable_ && CanvasGroup::GroupsAllowInteraction(gameObject());
}

bool Selectable::HandlesUIEvent(EventTriggerType type) const {
    switch (type) {
        case EventTriggerType::PointerDown:
        case EventTriggerType::PointerUp:
        case EventTriggerType::PointerEnter:
        case EventTriggerType::PointerExit:
        case EventTriggerType::Select:
        case EventTriggerType::Deselect:
            return true;
        default:
            return false;
    }
}

void Selectable::OnUIEvent(EventTriggerType type, PointerEventData& /*data*/) {
    switch (type) {
        case EventTriggerType::PointerDown:
            if (IsInteractable()) {
                SetPressed(true);
            }
            break;
        case EventTriggerType::PointerUp:
            // Releases without asking IsInteractable, so a press that began before a group was
            // switched off still ends.
            SetPressed(false);
            break;
        case EventTriggerType::PointerEnter:
            hovered_ = true;
            break;
        case EventTriggerType::PointerExit:
            hovered_ = false;
            // Leaving ends the press, and coming back does not resume it; that takes another
            // PointerDown.
            SetPressed(false);
            break;
        default:
            break;
    }
    Refresh();
}

void Selectable::OnEnable() {
    Refresh();
}

void Selectable::OnDisable() {
    SetPressed(false);
    if (targetGraphic_) {
        // White is the neutral tint, as the canvas multiplies vertex colours by it.
        targetGraphic_->SetStateTint(Color::white());
    }
}

void Selectable::SetPressed(bool pressed) {
    // A repeated press must stop here, or the shrunken scale would be saved as the resting one:
    // with 0.9 the object would go to 0.81 and return only to 0.9.
    if (pressed == pressed_) {
        return;
    }
    pressed_ = pressed;
    if (pressedScale_ == 1.0f || !transform()) {
        return;
    }
    if (pressed) {
        restScale_ = transform()->localScale();
        transform()->SetLocalScale(restScale_ * pressedScale_);
    } else {
        transform()->SetLocalScale(restScale_);
    }
}

void Selectable::Refresh() {
    if (!targetGraphic_) {
        return;
    }
    // Disabled takes precedence over pressed, and pressed over normal.
    const Color tint = !IsInteractable() ? disabledColor_ : pressed_ ? pressedColor_ : normalColor_;
    targetGraphic_->SetStateTint(tint);
}

bool Button::HandlesUIEvent(EventTriggerType type) const {
    return type == EventTriggerType::PointerClick || type == EventTriggerType::Submit ||
           Selectable::HandlesUIEvent(type);
}

void Button::OnUIEvent(EventTriggerType type, PointerEventData& data) {
    if (type == EventTriggerType::PointerClick || type == EventTriggerType::Submit) {
        if (IsInteractable() && isActiveAndEnabled()) {
            onClick_.Invoke();
        }
        return;
    }
    Selectable::OnUIEvent(type, data);
}

}  // namespace engine

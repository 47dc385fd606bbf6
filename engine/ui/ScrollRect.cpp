/*
 * Moves a content rectangle inside a view in answer to drags and the wheel, and keeps it moving
 * after release. OnUIEvent places the content directly while a drag lasts; LateUpdate measures the
 * drag's speed meanwhile, and afterwards uses it to glide, spring back or stop at an edge. Both
 * ask CalculateOffset how far the content is out of bounds and write through SetContentPosition,
 * which holds a locked axis still. The dragging flag decides which of the two is in charge.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// Past an edge the content follows the pointer less and less.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0.0f) {
        return 0.0f;
    }
    const float sign = overStretching < 0.0f ? -1.0f : 1.0f;
    // Nearly proportional at first, then flattening out below viewSize: 100 units too far in a
    // view of 200 gives 1 - 1 / 1.275, about 0.216, so about 43 units.
    return (1.0f - 1.0f / (std::fabs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize * sign;
}

}  // namespace

bool ScrollRect::HandlesUIEvent(EventTriggerType type) const {
    // These are the types OnUIEvent has cases for, so the two lists change together.
    return type == EventTriggerType::InitializePotentialDrag || type == EventTriggerType::BeginDrag ||
           type == EventTriggerType::Drag || type == EventTriggerType::EndDrag || type == EventTriggerType::Scroll;
}

RectTransform* ScrollRect::View() const {
    return viewport_ ? viewport_ : GetComponent<RectTransform>();
}

float ScrollRect::UnitsPerPixel() const {
    const Canvas* canvas = gameObject()->GetComponentInParent<Canvas>();
    const Transform* parent = content_ && content_->transform()->parent() ? content_->transform()->parent() : nullptr;
    if (!canvas || !parent) {
        return 1.0f;
    }
    const float relative = parent->lossyScale().y / std::max(1e-6f, canvas->transform()->lossyScale().y);
    // Pointer movement comes in pixels but the content moves in its parent's units: with a scale
    // factor of 2 and no extra scaling, 10 pixels become 5 units. The lower bounds keep a zero
    // scale from dividing by zero.
    return 1.0f / std::max(1e-6f, canvas->scaleFactor() * relative);
}

// Returns the correction that would bring the content back within bounds if it were first moved by
// delta; zero means it is fine there. Nothing is moved here.
Vector2 ScrollRect::CalculateOffset(const Vector2& delta) const {
    const RectTransform* view = View();
    if (!content_ || !view || movementType_ == MovementType::Unrestricted) {
        return Vector2::zero();
    }
    // The content's rectangle in the viewport's space (the content is the viewport's child).
    const Vector3 local = content_->transform()->localPosition();
    Rect contentRect = content_->rect();
    contentRect.x += local.x + delta.x;
    contentRect.y += local.y + delta.y;
    const Rect viewRect = view->rect();
    Vector2 offset;
    auto axis = [](float cMin, float cMax, float vMin, float vMax, bool fromTop) {
        const float cSize = cMax - cMin;
        const float vSize = vMax - vMin;
        if (cSize < vSize) {
            // Too short to scroll: it rests at its start edge.
            return fromTop ? vMax - cMax : vMin - cMin;
        }
        if (cMin > vMin) {
            return vMin - cMin;
        }
        // A view from 0 to 100 and content from -150 to 90 leave a gap of 10 at the top, so the
        // answer is +10.
        if (cMax < vMax) {
            return vMax - cMax;
        }
        return 0.0f;
    };
    if (horizontal_) {
        offset.x = axis(contentRect.xMin(), contentRect.xMax(), viewRect.xMin(), viewRect.xMax(), false);
    }
    if (vertical_) {
        offset.y = axis(contentRect.yMin(), contentRect.yMax(), viewRect.yMin(), viewRect.yMax(), true);
    }
    return offset;
}

// The caller has to make sure that there is content.
void ScrollRect::SetContentPosition(Vector2 position) {
    const Vector2 current = content_->anchoredPosition();
    if (!horizontal_) {
        position.x = current.x;
    }
    if (!vertical_) {
        position.y = current.y;
    }
    if (position != current) {
        content_->SetAnchoredPosition(position);
    }
}

void ScrollRect::OnUIEvent(EventTriggerType type, PointerEventData& data) {
    if (!content_) {
        return;
    }
    switch (type) {
        case EventTriggerType::InitializePotentialDrag:
            // A press stops a glide at once, even if no drag follows.
            velocity_ = Vector2::zero();
            break;
        case EventTriggerType::BeginDrag:
            dragging_ = true;
            // From where the finger went down, so the content stays under it past the drag threshold.
            pointerStart_ = data.pressPosition;
            contentStart_ = content_->anchoredPosition();
            previousPosition_ = contentStart_;
            break;
        case EventTriggerType::Drag: {
            // OnDisable may have ended the drag halfway; without a new BeginDrag the start values
            // are stale.
            if (!dragging_) {
                break;
            }
            // Worked out from the start of the drag instead of added up event by event, so the
            // resistance at an edge does not build up and the content returns with the pointer.
            Vector2 position = contentStart_ + (data.position - pointerStart_) * UnitsPerPixel();
            const Vector2 offset = CalculateOffset(position - content_->anchoredPosition());
            // This pins the content to the edge. Elastic then gives part of the overshoot back:
            // 100 units too far in a view of 200 shows as about 43.
            position += offset;
            if (movementType_ == MovementType::Elastic) {
                const Rect view = View()->rect();
                if (offset.x != 0.0f) {
                    position.x -= RubberDelta(offset.x, view.width);
                }
                if (offset.y != 0.0f) {
                    position.y -= RubberDelta(offset.y, view.height);
                }
            }
            SetContentPosition(position);
            break;
        }
        case EventTriggerType::EndDrag:
            dragging_ = false;
            break;
        case EventTriggerType::Scroll: {
            Vector2 delta = data.scrollDelta;
            delta.y = -delta.y;  // wheel up shows what lies above
            if (vertical_ && !horizontal_ && std::fabs(delta.x) > std::fabs(delta.y)) {
                delta.y = delta.x;
            }
            Vector2 position = content_->anchoredPosition() + delta * scrollSensitivity_;
            // Elastic may overshoot here, as LateUpdate springs it back.
            if (movementType_ == MovementType::Clamped) {
                position += CalculateOffset(position - content_->anchoredPosition());
            }
            SetContentPosition(position);
            break;
        }
        default:
            break;
    }
}

void ScrollRect::LateUpdate() {
    if (!content_) {
        return;
    }
    const float dt = Time::unscaledDeltaTime();
    // The drag speed below divides by dt.
    if (dt <= 0.0f) {
        return;
    }
    const Vector2 position = content_->anchoredPosition();
    if (dragging_) {
        const Vector2 measured = (position - previousPosition_) / dt;
        // Blending smooths out jumps between frames: at 0.016 s a frame, 16% of the new
        // measurement is taken. What remains at release is the speed of the glide.
        velocity_ = Vector2::Lerp(velocity_, measured, dt * 10.0f);
        previousPosition_ = position;
        return;
    }
    const Vector2 offset = CalculateOffset(Vector2::zero());
    Vector2 next = position;
    for (int axis = 0; axis < 2; ++axis) {
        float& p = axis == 0 ? next.x : next.y;
        float& v = axis == 0 ? velocity_.x : velocity_.y;
        const float o = axis == 0 ? offset.x : offset.y;
        if (movementType_ == MovementType::Elastic && o != 0.0f) {
            // Spring back toward the edge; done within a few elasticity periods.
            const float k = 1.0f - std::exp(-dt / std::max(0.01f, elasticity_) * 3.0f);
            // With an elasticity of 0.1 and a frame of 0.016 s, k is about 0.38. The last half
            // unit is closed in one step, since the curve alone would only creep toward the edge.
            p += std::fabs(o) < 0.5f ? o : o * k;
            v = 0.0f;
        } else if (inertia_) {
            // Raising the rate to dt makes the slowdown independent of the frame rate: after one
            // second the speed has been multiplied by the rate once, however many frames that
            // took.
            v *= std::pow(decelerationRate_, dt);
            if (std::fabs(v) < 1.0f) {
                v = 0.0f;
            }
            p += v * dt;
        } else {
            v = 0.0f;
        }
    }
    if (movementType_ == MovementType::Clamped) {
        // The glide may have carried the content past an edge in this frame, so it is corrected
        // before it is written.
        next += CalculateOffset(next - position);
    }
    SetContentPosition(next);
    previousPosition_ = content_->anchoredPosition();
}

// Without this, enabling the object again would resume an old glide or a drag whose end never
// arrived.
void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity_ = Vector2::zero();
}

}  // namespace engine

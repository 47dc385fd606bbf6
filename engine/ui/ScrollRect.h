#pragma once

#include "engine/math/Vector2.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/EventSystem.h"

namespace engine {

class RectTransform;

// Drags its content inside its viewport, with inertia after release. Clamped keeps the content
// covering the viewport; Elastic lets it stretch past the edges while dragged and springs it back.
// Positions are the content's anchored position.
class ScrollRect : public Behaviour, public IUIEventHandler {
public:
    enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

    RectTransform* content() const { return content_; }
    void SetContent(RectTransform* content) { content_ = content; }
    // nullptr: the scroll rect's own rectangle.
    RectTransform* viewport() const { return viewport_; }
    void SetViewport(RectTransform* viewport) { viewport_ = viewport; }
    bool horizontal() const { return horizontal_; }
    void SetHorizontal(bool value) { horizontal_ = value; }
    bool vertical() const { return vertical_; }
    void SetVertical(bool value) { vertical_ = value; }
    MovementType movementType() const { return movementType_; }
    void SetMovementType(MovementType type) { movementType_ = type; }
    // Seconds the elastic spring takes, roughly.
    float elasticity() const { return elasticity_; }
    void SetElasticity(float value) { elasticity_ = value; }
    bool inertia() const { return inertia_; }
    void SetInertia(bool value) { inertia_ = value; }
    // Share of the velocity left after one second.
    float decelerationRate() const { return decelerationRate_; }
    void SetDecelerationRate(float value) { decelerationRate_ = value; }
    // Canvas units per wheel step.
    float scrollSensitivity() const { return scrollSensitivity_; }
    void SetScrollSensitivity(float value) { scrollSensitivity_ = value; }

    // Canvas units per second.
    const Vector2& velocity() const { return velocity_; }
    void SetVelocity(const Vector2& velocity) { velocity_ = velocity; }
    void StopMovement() { velocity_ = Vector2::zero(); }
    bool isDragging() const { return dragging_; }

    bool HandlesUIEvent(EventTriggerType type) const override;
    void OnUIEvent(EventTriggerType type, PointerEventData& data) override;

protected:
    void LateUpdate() override;
    void OnDisable() override;

private:
    friend void RegisterUiTypes();
    RectTransform* View() const;
    // How far the content must move (in the viewport's space) to cover the viewport again.
    Vector2 CalculateOffset(const Vector2& delta) const;
    // Pixels to units of the content's parent.
    float UnitsPerPixel() const;
    void SetContentPosition(Vector2 position);

    RectTransform* content_ = nullptr;
    RectTransform* viewport_ = nullptr;
    bool horizontal_ = true;
    bool vertical_ = true;
    MovementType movementType_ = MovementType::Elastic;
    float elasticity_ = 0.1f;
    bool inertia_ = true;
    float decelerationRate_ = 0.135f;
    float scrollSensitivity_ = 1.0f;

    Vector2 velocity_;
    bool dragging_ = false;
    Vector2 pointerStart_;
    Vector2 contentStart_;
    Vector2 previousPosition_;
};

}  // namespace engine

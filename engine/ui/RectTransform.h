#pragma once

#include <cstdint>

#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"

namespace engine {

class Camera;

// The layout rectangle of a UI object, kept beside its Transform. Anchors are normalised points of
// the parent's rectangle; the pivot is a normalised point of this rectangle; sizeDelta is the size
// beyond the anchors' span. The Transform's local x and y stay the single source of the position:
// anchoredPosition is read from and written to it.
class RectTransform : public Component {
public:
    const Vector2& anchorMin() const { return anchorMin_; }
    const Vector2& anchorMax() const { return anchorMax_; }
    const Vector2& pivot() const { return pivot_; }
    const Vector2& sizeDelta() const { return sizeDelta_; }
    // Each setter keeps anchoredPosition (and so moves the rectangle), as assigning these values
    // does in the engine. A change of this rectangle's size keeps the anchored positions of every
    // rectangle below it, so children follow their anchors when a parent resizes.
    void SetAnchorMin(const Vector2& value);
    void SetAnchorMax(const Vector2& value);
    void SetPivot(const Vector2& value);
    void SetSizeDelta(const Vector2& value);

    // Pivot position relative to the anchor reference point (the anchors interpolated by the pivot
    // on the parent's rectangle). Zero, and not settable, before the component is attached.
    Vector2 anchoredPosition() const;
    void SetAnchoredPosition(const Vector2& position);

    // Local rectangle around the pivot, in the Transform's local units.
    Rect rect() const;
    // Corners relative to the anchors: offsetMin from the lower-left anchor to the lower-left
    // corner, offsetMax from the upper-right anchor to the upper-right corner.
    Vector2 offsetMin() const;
    Vector2 offsetMax() const;
    void SetOffsetMin(const Vector2& value);
    void SetOffsetMax(const Vector2& value);
    // Sets the size along one axis (0 x, 1 y) whatever the anchors span, as the engine's call does.
    void SetSizeWithCurrentAnchors(int axis, float size);
    // The parent's RectTransform, or nullptr at a root.
    RectTransform* parentRect() const;

private:
    Vector2 AnchorReference() const;
    template <class F>
    void KeepingAnchoredPosition(F&& change);
    // Runs a change that may resize this rectangle, keeping the descendants' anchored positions.
    template <class F>
    void KeepingChildLayout(F&& change);

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100.0f, 100.0f};
    // parentRect() looked up once per parent and component change: layout asks for it up the
    // hierarchy many times a frame.
    mutable const Transform* parentSeen_ = nullptr;
    mutable std::uint64_t parentSeenAt_ = 0;
    mutable RectTransform* parentRect_ = nullptr;
};

class RectTransformUtility {
public:
    // Where the ray through `screenPoint` meets the rectangle's plane, in the rectangle's local
    // space. A null camera means a screen-space overlay (screen pixels are world units). False when
    // the ray misses the plane.
    static bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, const Vector2& screenPoint,
                                                   const Camera* camera, Vector2& localPoint);
};

}  // namespace engine

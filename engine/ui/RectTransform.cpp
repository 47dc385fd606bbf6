/*
 * Works out a UI rectangle's size and place from its anchors, pivot and size delta, and maps
 * screen points onto its plane. Sizes are computed on demand by walking up the parents, while the
 * position lives in the Transform as an offset from a reference point on the parent. That
 * reference moves when an anchor, the pivot or the parent's size changes, so the setters note
 * anchored positions first, make the change, then write them back.
 */
#include "engine/ui/RectTransform.h"

#include <vector>

#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"
#include "engine/memory/BlockPool.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {

// Reuses the last lookup while the parent and the component change count are both the same; a
// parent without a RectTransform is cached as nullptr too.
RectTransform* RectTransform::parentRect() const {
    const Transform* parent = transform() ? transform()->parent() : nullptr;
    if (!parent) {
        return nullptr;
    }
    const std::uint64_t changes = GameObject::ComponentChangeCount();
    if (parent != parentSeen_ || changes != parentSeenAt_) {
        parentRect_ = parent->GetComponent<RectTransform>();
        parentSeen_ = parent;
        parentSeenAt_ = changes;
    }
    return parentRect_;
}

// Recurses up the parents, since a stretched size depends on theirs. In a parent 800 wide, anchors
// 0 and 1 with a size delta of -20 give a width of 780, and a pivot of 0.5 puts the left edge at
// -390.
Rect RectTransform::rect() const {
    Vector2 size = sizeDelta_;
    if (const RectTransform* parent = parentRect()) {
        size += Vector2::Scale(anchorMax_ - anchorMin_, parent->rect().size());
    }
    return Rect(-Vector2::Scale(pivot_, size), size);
}

// With a parent spanning -100 to 100, anchors 0 and 1 and a pivot of 0.25, x is -100 + 0.25 * 200
// = -50.
Vector2 RectTransform::AnchorReference() const {
    const RectTransform* parent = parentRect();
    if (!parent) {
        return Vector2::zero();
    }
    const Rect parentArea = parent->rect();
    const Vector2 anchor = anchorMin_ + Vector2::Scale(anchorMax_ - anchorMin_, pivot_);
    return parentArea.min() + Vector2::Scale(anchor, parentArea.size());
}

namespace {

struct KeptPosition {
    RectTransform* rect;
    Vector2 anchoredPosition;
};

// Parents before children, so each restore sees its parent's final rectangle.
void CollectDescendants(const Transform* parent, PooledVector<KeptPosition>& out) {
    for (Transform* child : parent->children()) {
        if (auto* rect = child->GetComponent<RectTransform>()) {
            out.push_back({rect, rect->anchoredPosition()});
        }
        CollectDescendants(child, out);
    }
}

}  // namespace

template <class F>
void RectTransform::KeepingAnchoredPosition(F&& change) {
    if (!transform()) {
        change();
        return;
    }
    // Read before the change: the same local position means another anchored position once the
    // anchors or pivot differ.
    const Vector2 kept = anchoredPosition();
    KeepingChildLayout(change);
    SetAnchoredPosition(kept);
}

template <class F>
void RectTransform::KeepingChildLayout(F&& change) {
    if (!transform() || transform()->childCount() == 0) {
        change();
        return;
    }
    const Vector2 before = rect().size();
    PooledVector<KeptPosition> kept;
    // Must run before the change, while the anchored positions are still measured against the old
    // size.
    CollectDescendants(transform(), kept);
    change();
    if (rect().size() == before) {
        return;
    }
    for (const KeptPosition& k : kept) {
        k.rect->SetAnchoredPosition(k.anchoredPosition);
    }
}

void RectTransform::SetAnchorMin(const Vector2& value) {
    KeepingAnchoredPosition([&] { anchorMin_ = value; });
}
void RectTransform::SetAnchorMax(const Vector2& value) {
    KeepingAnchoredPosition([&] { anchorMax_ = value; });
}
void RectTransform::SetPivot(const Vector2& value) {
    KeepingAnchoredPosition([&] { pivot_ = value; });
}
void RectTransform::SetSizeDelta(const Vector2& value) {
    KeepingChildLayout([&] { sizeDelta_ = value; });
}

Vector2 RectTransform::offsetMin() const {
    return anchoredPosition() - Vector2::Scale(sizeDelta_, pivot_);
}

Vector2 RectTransform::offsetMax() const {
    return anchoredPosition() + Vector2::Scale(sizeDelta_, Vector2::one() - pivot_);
}

void RectTransform::SetOffsetMin(const Vector2& value) {
    const Vector2 offset = value - offsetMin();
    SetSizeDelta(sizeDelta_ - offset);
    SetAnchoredPosition(anchoredPosition() + Vector2::Scale(offset, Vector2::one() - pivot_));
}

void RectTransform::SetOffsetMax(const Vector2& value) {
    const Vector2 offset = value - offsetMax();
    SetSizeDelta(sizeDelta_ + offset);
    SetAnchoredPosition(anchoredPosition() + Vector2::Scale(offset, pivot_));
}

// Solves rect() for the size delta: 300 units in a parent 400 wide with anchors 0.25 and 0.75 need
// 300 - 200 = 100. An axis other than 0 means y.
void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    const RectTransform* parent = parentRect();
    const Vector2 parentSize = parent ? parent->rect().size() : Vector2::zero();
    Vector2 delta = sizeDelta_;
    if (axis == 0) {
        delta.x = size - parentSize.x * (anchorMax_.x - anchorMin_.x);
    } else {
        delta.y = size - parentSize.y * (anchorMax_.y - anchorMin_.y);
    }
    SetSizeDelta(delta);
}

Vector2 RectTransform::anchoredPosition() const {
    if (!transform()) {
        return Vector2::zero();  // not attached: no position yet
    }
    const Vector3 local = transform()->localPosition();
    return Vector2(local.x, local.y) - AnchorReference();
}

void RectTransform::SetAnchoredPosition(const Vector2& position) {
    if (!transform()) {
        return;
    }
    const Vector2 xy = AnchorReference() + position;
    const Vector3 local = transform()->localPosition();
    transform()->SetLocalPosition(Vector3(xy.x, xy.y, local.z));
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform* rect, const Vector2& screenPoint,
                                                              const Camera* camera, Vector2& localPoint) {
    localPoint = Vector2::zero();
    if (!rect || !rect->transform()) {
        return false;
    }
    Vector3 origin;
    Vector3 direction;
    if (camera) {
        origin = camera->ScreenToWorldPoint(Vector3(screenPoint.x, screenPoint.y, camera->nearClipPlane()));
        const Vector3 far = camera->ScreenToWorldPoint(Vector3(screenPoint.x, screenPoint.y, camera->farClipPlane()));
        direction = (far - origin).normalized();
    } else {
        origin = Vector3(screenPoint.x, screenPoint.y, -100.0f);
        direction = Vector3::forward();
    }
    const Transform* t = rect->transform();
    const Vector3 normal = t->rotation() * Vector3::back();
    const float facing = Vector3::Dot(direction, normal);
    if (Mathf::Abs(facing) < 1e-6f) {
        return false;
    }
    // The normal's sign cancels out, so a rectangle seen from behind is hit as well. An unrotated
    // overlay rectangle at z 0 gives -100 / -1 = 100.
    const float distance = Vector3::Dot(t->position() - origin, normal) / facing;
    // Without a camera a negative distance is accepted, so overlay rectangles at z below -100
    // still get a hit.
    if (distance < 0.0f && camera) {
        return false;  // the plane lies behind the camera
    }
    const Vector3 hit = t->InverseTransformPoint(origin + direction * distance);
    localPoint = Vector2(hit.x, hit.y);
    return true;
}

}  // namespace engine

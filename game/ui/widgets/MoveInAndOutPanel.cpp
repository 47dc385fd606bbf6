/*
 * Slides a UI root between two marker points with one tween at a time. MoveIn and MoveOut both
 * call Stop first, convert the marker positions into the root's parent space, start a tween and
 * keep its handle in `tween`. isMoving is raised when a move starts and lowered when it completes
 * or the behaviour is disabled.
 */
#include "game/ui/widgets/MoveInAndOutPanel.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"

namespace game {
namespace {

// A point's position in the space of `root`'s parent.
engine::Vector3 InParentSpace(const engine::RectTransform* root, const engine::RectTransform* point) {
    // Local positions are measured from the parent, so the marker's world position is converted to
    // that space. For a root with no parent, world and local space are the same.
    const engine::Transform* parent = root->transform()->parent();
    const engine::Vector3 world = point->transform()->position();
    return parent ? parent->InverseTransformPoint(world) : world;
}

}  // namespace

void MoveInAndOutPanel::Stop() {
    tween.Kill();
    if (rootTransform) {
        engine::Tweens::KillTarget(rootTransform->transform());
    }
}

void MoveInAndOutPanel::MoveIn(Callback onComplete) {
    Stop();
    if (!rootTransform || !insidePoint || !outsidePoint) {
        return;
    }
    isMoving = true;
    engine::Transform* root = rootTransform->transform();
    // The root jumps to the outside point first, so the slide starts there even when an earlier
    // move was cut short halfway. MoveOut has no such jump and starts from wherever the root is.
    root->SetLocalPosition(InParentSpace(rootTransform, outsidePoint));
    tween = engine::DOLocalMove(root, InParentSpace(rootTransform, insidePoint), moveInTime)
                .SetEase(moveInEaseType)
                .OnComplete([this, onComplete = std::move(onComplete)] {
                    // Lowered before the callback, so a callback that starts MoveOut leaves
                    // isMoving true for the new move.
                    isMoving = false;
                    if (onComplete) {
                        onComplete();
                    }
                });
}

void MoveInAndOutPanel::MoveOut(Callback onComplete) {
    Stop();
    if (!rootTransform || !outsidePoint) {
        return;
    }
    isMoving = true;
    engine::RectTransform* rect = rootTransform;
    const engine::Vector3 target = InParentSpace(rootTransform, outsidePoint);
    // The anchored position that puts the root's pivot on the outside point.
    const engine::Vector3 local = rect->transform()->localPosition();
    // A shift in local position equals the same shift in anchored position: local (0, 0), target
    // (300, 0) and anchored (10, 5) give end (310, 5).
    const engine::Vector2 end = rect->anchoredPosition() + engine::Vector2(target.x - local.x, target.y - local.y);
    tween = engine::Tweens::To([rect] { return rect->anchoredPosition(); },
                               [rect](engine::Vector2 p) { rect->SetAnchoredPosition(p); }, end, moveOutTime)
                .SetEase(moveOutEaseType)
                .SetTarget(rect->transform())
                .SetLink(rect->gameObject())
                .OnComplete([this, onComplete = std::move(onComplete)] {
                    isMoving = false;
                    if (onComplete) {
                        onComplete();
                    }
                });
}

void MoveInAndOutPanel::OnDisable() {
    isMoving = false;
}

void MoveInAndOutPanel::RegisterType() {
    engine::TypeRegistry::Register<MoveInAndOutPanel>("MoveInAndOutPanel")
        .Field("rootTransform", &MoveInAndOutPanel::rootTransform)
        .Field("insidePoint", &MoveInAndOutPanel::insidePoint)
        .Field("outsidePoint", &MoveInAndOutPanel::outsidePoint)
        .Field("moveInTime", &MoveInAndOutPanel::moveInTime)
        .Field("moveInEaseType", &MoveInAndOutPanel::moveInEaseType)
        .Field("moveOutTime", &MoveInAndOutPanel::moveOutTime)
        .Field("moveOutEaseType", &MoveInAndOutPanel::moveOutEaseType);
}

}  // namespace game

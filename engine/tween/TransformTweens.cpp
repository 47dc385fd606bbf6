/*
 * Builds tweens that animate a transform's position, scale or rotation. Each public shortcut picks
 * a getter and setter pair and hands it to a helper template, which wraps the pair in lambdas for
 * Tweens::To and passes the new tween through Bind. Start values are not captured here: the tween
 * calls the getter later, when it starts. The lambdas hold a raw transform pointer, so they rely
 * on the link made in Bind to end the tween before the object is freed.
 */
#include "engine/tween/TransformTweens.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"

namespace engine {
namespace {

// Dereferences the transform, so callers must rule out null first.
TweenHandle Bind(Transform* transform, TweenHandle tween) {
    return tween.SetTarget(transform).SetLink(transform->gameObject());
}

// The property's accessors are template arguments, so the lambdas capture at most 16 bytes and
// their std::function keeps them in place instead of on the heap.

// One axis of a vector property, the other axes read fresh at every step.
template <auto Get, auto Set>
TweenHandle AxisTween(Transform* transform, int axis, float endValue, float duration) {
    if (!transform) {
        return {};
    }
    return Bind(transform, Tweens::To([transform, axis] { return (transform->*Get)()[axis]; },
                                      [transform, axis](float v) {
                                          // Writes back the whole vector with one component
                                          // replaced: at (1, 5, 2), axis 0 and v = 3 store (3, 5,
                                          // 2). Reading it afresh lets an X and a Y tween run on
                                          // the same property without undoing each other.
                                          Vector3 value = (transform->*Get)();
                                          value[axis] = v;
                                          (transform->*Set)(value);
                                      },
                                      endValue, duration));
}

// Get and Set must name the same property. A mixed pair of world and local accessors has matching
// types and would still compile.
template <auto Get, auto Set>
TweenHandle VectorTween(Transform* transform, const Vector3& endValue, float duration) {
    if (!transform) {
        return {};
    }
    return Bind(transform, Tweens::To([transform] { return (transform->*Get)(); },
                                      [transform](Vector3 v) { (transform->*Set)(v); }, endValue, duration));
}

template <auto Get, auto Set>
TweenHandle RotationTween(Transform* transform, const Quaternion& endValue, float duration) {
    if (!transform) {
        return {};
    }
    return Bind(transform, Tweens::To([transform] { return (transform->*Get)(); },
                                      [transform](Quaternion q) { (transform->*Set)(q); }, endValue, duration));
}

// The mode decides what is interpolated. With an end of 720 degrees from 0 on one axis, Fast sees
// equal start and end orientations and shows no turn, while the other mode steps the angle through
// the full 720.
template <auto Get, auto Set>
TweenHandle EulerTween(Transform* transform, const Vector3& endEuler, float duration, RotateMode mode) {
    // Null also takes this branch, whatever the mode, because RotationTween returns the inert
    // handle for it; the code below can then use the pointer.
    if (mode == RotateMode::Fast || !transform) {
        return RotationTween<Get, Set>(transform, Quaternion::Euler(endEuler), duration);
    }
    // The start angles are derived from the current rotation, so turns made earlier are not
    // counted in them.
    return Bind(transform, Tweens::To([transform] { return (transform->*Get)().eulerAngles(); },
                                      [transform](Vector3 euler) { (transform->*Set)(Quaternion::Euler(euler)); },
                                      endEuler, duration));
}

}  // namespace

// Sets all three components at each step, so alongside a single-axis tween of the same property
// the one stepped later in a frame wins.
TweenHandle DOMove(Transform* transform, const Vector3& endValue, float duration) {
    return VectorTween<&Transform::position, &Transform::SetPosition>(transform, endValue, duration);
}
TweenHandle DOMoveX(Transform* transform, float endValue, float duration) {
    return AxisTween<&Transform::position, &Transform::SetPosition>(transform, 0, endValue, duration);
}
TweenHandle DOMoveY(Transform* transform, float endValue, float duration) {
    return AxisTween<&Transform::position, &Transform::SetPosition>(transform, 1, endValue, duration);
}
TweenHandle DOMoveZ(Transform* transform, float endValue, float duration) {
    return AxisTween<&Transform::position, &Transform::SetPosition>(transform, 2, endValue, duration);
}
TweenHandle DOLocalMove(Transform* transform, const Vector3& endValue, float duration) {
    return VectorTween<&Transform::localPosition, &Transform::SetLocalPosition>(transform, endValue, duration);
}
TweenHandle DOLocalMoveX(Transform* transform, float endValue, float duration) {
    return AxisTween<&Transform::localPosition, &Transform::SetLocalPosition>(transform, 0, endValue, duration);
}
TweenHandle DOLocalMoveY(Transform* transform, float endValue, float duration) {
    return AxisTween<&Transform::localPosition, &Transform::SetLocalPosition>(transform, 1, endValue, duration);
}
TweenHandle DOLocalMoveZ(Transform* transform, float endValue, float duration) {
    return AxisTween<&Transform::localPosition, &Transform::SetLocalPosition>(transform, 2, endValue, duration);
}
TweenHandle DOScale(Transform* transform, const Vector3& endValue, float duration) {
    return VectorTween<&Transform::localScale, &Transform::SetLocalScale>(transform, endValue, duration);
}
// The end is the same on all axes, so proportions are not kept: (1, 2, 1) with an end value of 3
// finishes at (3, 3, 3).
TweenHandle DOScale(Transform* transform, float endValue, float duration) {
    return DOScale(transform, Vector3(endValue, endValue, endValue), duration);
}
TweenHandle DORotate(Transform* transform, const Vector3& endEuler, float duration, RotateMode mode) {
    return EulerTween<&Transform::rotation, &Transform::SetRotation>(transform, endEuler, duration, mode);
}
TweenHandle DOLocalRotate(Transform* transform, const Vector3& endEuler, float duration, RotateMode mode) {
    return EulerTween<&Transform::localRotation, &Transform::SetLocalRotation>(transform, endEuler, duration, mode);
}
// Takes no RotateMode, since a quaternion end value cannot express extra full turns.
TweenHandle DORotateQuaternion(Transform* transform, const Quaternion& endValue, float duration) {
    return RotationTween<&Transform::rotation, &Transform::SetRotation>(transform, endValue, duration);
}
TweenHandle DOLocalRotateQuaternion(Transform* transform, const Quaternion& endValue, float duration) {
    return RotationTween<&Transform::localRotation, &Transform::SetLocalRotation>(transform, endValue, duration);
}

}  // namespace engine

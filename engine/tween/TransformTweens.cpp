/*
 * Builds tweens that read and write a transform through pairs of getter and setter member
 * pointers. The public functions only choose the pair, the axis and the end value; the templates
 * above them check for null, wrap the pair in lambdas for Tweens::To and pass the result through
 * Bind. World and local variants differ only in the pair they hand over.
 */
#include "engine/tween/TransformTweens.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"

namespace engine {
namespace {

// Dereferences the transform, so callers must have ruled out null. The tween's lambdas hold the
// raw pointer, which makes the link to the object essential: without it nothing here would end the
// tween when the object goes away.
TweenHandle Bind(Transform* transform, TweenHandle tween) {
    return tween.SetTarget(transform).SetLink(transform->gameObject());
}

// One axis of a vector property, the other axes read fresh at every step.
template <class Get, class Set>
TweenHandle AxisTween(Transform* transform, int axis, float endValue, float duration, Get get, Set set) {
    // The axis is an index into the vector: 0 for x, 1 for y, 2 for z.
    if (!transform) {
        return {};
    }
    return Bind(transform, Tweens::To([transform, axis, get] { return (transform->*get)()[axis]; },
                                      [transform, axis, get, set](float v) {
                                          // Reading the whole vector again lets DOMoveX and
                                          // DOMoveY run on one transform together. A vector
                                          // captured at the start would make each tween undo the
                                          // other's axis.
                                          Vector3 value = (transform->*get)();
                                          value[axis] = v;
                                          (transform->*set)(value);
                                      },
                                      endValue, duration));
}

// Drives all three components at once, so another tween on one axis of the same property would be
// overwritten whenever this one writes.
template <class Get, class Set>
TweenHandle VectorTween(Transform* transform, const Vector3& endValue, float duration, Get get, Set set) {
    if (!transform) {
        return {};
    }
    return Bind(transform, Tweens::To([transform, get] { return (transform->*get)(); },
                                      [transform, set](Vector3 v) { (transform->*set)(v); }, endValue, duration));
}

// Tweens the quaternion itself, so whole extra turns in the end value are lost: an end of 720
// degrees is the same orientation as 0.
template <class Get, class Set>
TweenHandle RotationTween(Transform* transform, const Quaternion& endValue, float duration, Get get, Set set) {
    if (!transform) {
        return {};
    }
    return Bind(transform, Tweens::To([transform, get] { return (transform->*get)(); },
                                      [transform, set](Quaternion q) { (transform->*set)(q); }, endValue, duration));
}

template <class Get, class Set>
TweenHandle EulerTween(Transform* transform, const Vector3& endEuler, float duration, RotateMode mode, Get get,
                       Set set) {
    // A null transform also takes this branch in either mode, because RotationTween does the null
    // check and returns the empty handle.
    if (mode == RotateMode::Fast || !transform) {
        return RotationTween(transform, Quaternion::Euler(endEuler), duration, get, set);
    }
    // Interpolates plain angles and builds a quaternion from them at each write. From 0 to 720 on
    // one axis, a progress of 0.5 writes 360, one full turn. The start is whichever angles
    // eulerAngles() extracts from the current rotation.
    return Bind(transform, Tweens::To([transform, get] { return (transform->*get)().eulerAngles(); },
                                      [transform, set](Vector3 euler) { (transform->*set)(Quaternion::Euler(euler)); },
                                      endEuler, duration));
}

}  // namespace

TweenHandle DOMove(Transform* transform, const Vector3& endValue, float duration) {
    return VectorTween(transform, endValue, duration, &Transform::position, &Transform::SetPosition);
}
TweenHandle DOMoveX(Transform* transform, float endValue, float duration) {
    return AxisTween(transform, 0, endValue, duration, &Transform::position, &Transform::SetPosition);
}
TweenHandle DOMoveY(Transform* transform, float endValue, float duration) {
    return AxisTween(transform, 1, endValue, duration, &Transform::position, &Transform::SetPosition);
}
TweenHandle DOMoveZ(Transform* transform, float endValue, float duration) {
    return AxisTween(transform, 2, endValue, duration, &Transform::position, &Transform::SetPosition);
}
// Works on the position relative to the parent, so the object still follows a moving parent while
// the tween runs.
TweenHandle DOLocalMove(Transform* transform, const Vector3& endValue, float duration) {
    return VectorTween(transform, endValue, duration, &Transform::localPosition, &Transform::SetLocalPosition);
}
TweenHandle DOLocalMoveX(Transform* transform, float endValue, float duration) {
    return AxisTween(transform, 0, endValue, duration, &Transform::localPosition, &Transform::SetLocalPosition);
}
TweenHandle DOLocalMoveY(Transform* transform, float endValue, float duration) {
    return AxisTween(transform, 1, endValue, duration, &Transform::localPosition, &Transform::SetLocalPosition);
}
TweenHandle DOLocalMoveZ(Transform* transform, float endValue, float duration) {
    return AxisTween(transform, 2, endValue, duration, &Transform::localPosition, &Transform::SetLocalPosition);
}
TweenHandle DOScale(Transform* transform, const Vector3& endValue, float duration) {
    return VectorTween(transform, endValue, duration, &Transform::localScale, &Transform::SetLocalScale);
}
// Repeats the value on all axes, so a scale that starts uneven ends uniform. The null check is
// left to VectorTween.
TweenHandle DOScale(Transform* transform, float endValue, float duration) {
    return DOScale(transform, Vector3(endValue, endValue, endValue), duration);
}
// The end angles are absolute, not added to the current rotation.
TweenHandle DORotate(Transform* transform, const Vector3& endEuler, float duration, RotateMode mode) {
    return EulerTween(transform, endEuler, duration, mode, &Transform::rotation, &Transform::SetRotation);
}
TweenHandle DOLocalRotate(Transform* transform, const Vector3& endEuler, float duration, RotateMode mode) {
    return EulerTween(transform, endEuler, duration, mode, &Transform::localRotation, &Transform::SetLocalRotation);
}
// Takes no RotateMode, since a quaternion cannot express more than one turn.
TweenHandle DORotateQuaternion(Transform* transform, const Quaternion& endValue, float duration) {
    return RotationTween(transform, endValue, duration, &Transform::rotation, &Transform::SetRotation);
}
TweenHandle DOLocalRotateQuaternion(Transform* transform, const Quaternion& endValue, float duration) {
    return RotationTween(transform, endValue, duration, &Transform::localRotation, &Transform::SetLocalRotation);
}

}  // namespace engine

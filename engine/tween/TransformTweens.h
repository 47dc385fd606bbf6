#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/tween/TweenHandle.h"

namespace engine {

class Transform;

enum class RotateMode {
    Fast,           // spherical interpolation to the end rotation, the short way round
    FastBeyond360,  // interpolates the Euler angles themselves, so 0 to 720 turns twice
};

// Shortcuts that tween a transform. Each sets the transform as the tween's target (for
// Tweens::KillTarget) and links the tween to the transform's object, so the tween dies with it.
// A null transform gives an inert handle.
TweenHandle DOMove(Transform* transform, const Vector3& endValue, float duration);
TweenHandle DOMoveX(Transform* transform, float endValue, float duration);
TweenHandle DOMoveY(Transform* transform, float endValue, float duration);
TweenHandle DOMoveZ(Transform* transform, float endValue, float duration);
TweenHandle DOLocalMove(Transform* transform, const Vector3& endValue, float duration);
TweenHandle DOLocalMoveX(Transform* transform, float endValue, float duration);
TweenHandle DOLocalMoveY(Transform* transform, float endValue, float duration);
TweenHandle DOLocalMoveZ(Transform* transform, float endValue, float duration);
TweenHandle DOScale(Transform* transform, const Vector3& endValue, float duration);  // local scale
TweenHandle DOScale(Transform* transform, float endValue, float duration);           // uniform
// Euler angles in degrees.
TweenHandle DORotate(Transform* transform, const Vector3& endEuler, float duration, RotateMode mode = RotateMode::Fast);
TweenHandle DOLocalRotate(Transform* transform, const Vector3& endEuler, float duration,
                          RotateMode mode = RotateMode::Fast);
TweenHandle DORotateQuaternion(Transform* transform, const Quaternion& endValue, float duration);
TweenHandle DOLocalRotateQuaternion(Transform* transform, const Quaternion& endValue, float duration);

}  // namespace engine

#pragma once

#include <functional>
#include <string_view>

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenHandle.h"

namespace engine {

// Creates and controls tweens. A tween animates a value from what its getter returns when the tween
// starts to `endValue` over `duration` seconds (default ease OutQuad), writing through the setter
// every step. The getter and setter must stay valid while the tween lives: link the tween to the
// object they touch (SetLink), as the transform shortcuts do.
//
// Tweens step once per frame: UpdateType::Normal ones after the behaviours' Update, Late ones after
// their LateUpdate, on scaled time unless SetUpdate(true). A new tween first steps at the next step
// of its type (so a tween made during a step waits for the next frame's). A global reset kills every
// tween without calling back. Main thread only.
class Tweens {
public:
    static TweenHandle To(std::function<float()> getter, std::function<void(float)> setter, float endValue,
                          float duration);
    static TweenHandle To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, const Vector2& endValue,
                          float duration);
    static TweenHandle To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, const Vector3& endValue,
                          float duration);
    static TweenHandle To(std::function<Color()> getter, std::function<void(Color)> setter, const Color& endValue,
                          float duration);
    // Spherical interpolation, the short way round. Relative: the end is start * endValue.
    static TweenHandle To(std::function<Quaternion()> getter, std::function<void(Quaternion)> setter,
                          const Quaternion& endValue, float duration);

    // Tweens only the alpha of a colour; the other channels are read fresh at every step.
    static TweenHandle DOFade(std::function<Color()> getter, std::function<void(Color)> setter, float endAlpha,
                              float duration);
    // Moves along the cubic Bezier curve from `start` to `end` with control points `controlA` (near
    // start) and `controlB` (near end); the ease maps time to the curve parameter.
    static TweenHandle CubicBezier(std::function<void(Vector3)> setter, const Vector3& start, const Vector3& controlA,
                                   const Vector3& controlB, const Vector3& end, float duration);

    // An empty sequence (default ease Linear), built with Append, Join, Insert and the callbacks.
    static TweenHandle Sequence();

    // Each kills the matching tweens (not those inside a sequence) and returns how many. With
    // `complete` they jump to their end first.
    static int Kill(int id, bool complete = false);
    static int Kill(std::string_view id, bool complete = false);
    static int KillTarget(const void* target, bool complete = false);
    static int KillAll(bool complete = false);
    static int Complete(int id);
    static int Complete(std::string_view id);

    // True when a matching tween is alive and playing.
    static bool IsTweening(int id);
    static bool IsTweening(std::string_view id);
    static bool IsTweeningTarget(const void* target);
    static int TotalPlayingTweens();
    static int TotalActiveTweens();
};

}  // namespace engine

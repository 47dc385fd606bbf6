#pragma once

namespace engine {

class AnimationCurve;

// Easing functions map the elapsed fraction t in [0, 1] to a progress value; 0 gives 0 and 1 gives
// 1 exactly. Back and elastic eases overshoot outside [0, 1]. The default ease of a tween is OutQuad;
// sequences default to Linear so their inserted callbacks keep their times.
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};

struct EaseFunction {
    static constexpr float kDefaultOvershoot = 1.70158f;  // back eases: about 10 % overshoot
    static constexpr float kDefaultAmplitude = 1.0f;      // elastic eases
    static constexpr float kDefaultPeriod = 0.3f;         // elastic In/Out; InOut uses 1.5 times it

    // With the defaults above.
    static float Evaluate(Ease ease, float t);
    // `overshootOrAmplitude` is the back overshoot or the elastic amplitude (below 1 counts as 1);
    // `period` is the elastic period, 0 for the default. Other eases ignore both.
    static float Evaluate(Ease ease, float t, float overshootOrAmplitude, float period);
    // A custom ease: the curve's key range is mapped onto t in [0, 1].
    static float Evaluate(const AnimationCurve& curve, float t);
};

}  // namespace engine

/*
 * Maps an elapsed fraction to a progress value without keeping any state between calls. The enum
 * overloads settle both ends themselves and pass only fractions strictly between 0 and 1 to
 * EvaluateInterior, whose switch picks a formula or one of the shared curve helpers above it. One
 * float parameter serves as back overshoot or elastic amplitude, depending on the ease. The curve
 * overload skips that path and samples the given AnimationCurve.
 */
#include "engine/tween/Ease.h"

#include <cmath>

#include "engine/math/AnimationCurve.h"

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kTwoPi = 2.0f * kPi;

// Four pieces of one parabola, each shifted sideways and raised so that neighbours meet at 1. For
// t = 0.5 the second piece applies: 0.5 - 1.5 / 2.75 is about -0.04545, and 7.5625 times its
// square plus 0.75 gives 0.765625.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) {
        return n * t * t;
    }
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// Phase shift of an elastic oscillation so it starts at zero for the given amplitude.
float ElasticShift(float& amplitude, float period) {
    // The amplitude is a reference, so the caller also continues with the raised value. Below 1,
    // asin would get an argument above 1 and return NaN. At exactly 1 both paths agree on a
    // quarter period.
    if (amplitude < 1.0f) {
        amplitude = 1.0f;
        return period / 4.0f;
    }
    return period / kTwoPi * std::asin(1.0f / amplitude);
}

// The shift must be computed first, since it may raise the amplitude used below. Near t = 0 the
// factor is still about 2^-10, not zero.
float InElastic(float t, float amplitude, float period) {
    const float s = ElasticShift(amplitude, period);
    t -= 1.0f;
    return -(amplitude * std::pow(2.0f, 10.0f * t) * std::sin((t - s) * kTwoPi / period));
}

float OutElastic(float t, float amplitude, float period) {
    const float s = ElasticShift(amplitude, period);
    return amplitude * std::pow(2.0f, -10.0f * t) * std::sin((t - s) * kTwoPi / period) + 1.0f;
}

float InOutElastic(float t, float amplitude, float period) {
    const float s = ElasticShift(amplitude, period);
    // Recentres t to run from -1 to 1. At the middle the wave is -1, so both branches give 0.5 and
    // join.
    t = 2.0f * t - 1.0f;
    const float wave = amplitude * std::sin((t - s) * kTwoPi / period);
    if (t < 0.0f) {
        return -0.5f * std::pow(2.0f, 10.0f * t) * wave;
    }
    return 0.5f * std::pow(2.0f, -10.0f * t) * wave + 1.0f;
}

float InOutBack(float t, float s) {
    // Each half is drawn at half height, so the overshoot parameter is enlarged to compensate:
    // 1.70158 becomes about 2.595, which keeps the dip near 10 % of the whole range.
    s *= 1.525f;
    t *= 2.0f;
    if (t < 1.0f) {
        return 0.5f * (t * t * ((s + 1.0f) * t - s));
    }
    t -= 2.0f;
    return 0.5f * (t * t * ((s + 1.0f) * t + s) + 2.0f);
}

// Both halves meet at 0.5 for any power. With power 3, t = 0.25 gives 4 * 0.015625 = 0.0625 and t
// = 0.75 gives 0.9375.
float InOutPower(float t, float power) {
    if (t < 0.5f) {
        return std::pow(2.0f, power - 1.0f) * std::pow(t, power);
    }
    return 1.0f - std::pow(-2.0f * t + 2.0f, power) / 2.0f;
}

float OutPower(float t, float power) {
    return 1.0f - std::pow(1.0f - t, power);
}

// Expects 0 < t < 1: outside it the circular eases would take roots of negative numbers, and the
// exponential ones do not reach 0 or 1 exactly.
float EvaluateInterior(Ease ease, float t, float s, float period) {
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1.0f - std::cos(t * kPi / 2.0f);
        case Ease::OutSine:
            return std::sin(t * kPi / 2.0f);
        case Ease::InOutSine:
            return -(std::cos(kPi * t) - 1.0f) / 2.0f;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return -t * (t - 2.0f);
        case Ease::InOutQuad:
            return InOutPower(t, 2.0f);
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic:
            return OutPower(t, 3.0f);
        case Ease::InOutCubic:
            return InOutPower(t, 3.0f);
        case Ease::InQuart:
            return t * t * t * t;
        case Ease::OutQuart:
            return OutPower(t, 4.0f);
        case Ease::InOutQuart:
            return InOutPower(t, 4.0f);
        case Ease::InQuint:
            return t * t * t * t * t;
        case Ease::OutQuint:
            return OutPower(t, 5.0f);
        case Ease::InOutQuint:
            return InOutPower(t, 5.0f);
        case Ease::InExpo:
            return std::pow(2.0f, 10.0f * t - 10.0f);
        case Ease::OutExpo:
            return 1.0f - std::pow(2.0f, -10.0f * t);
        case Ease::InOutExpo:
            return t < 0.5f ? std::pow(2.0f, 20.0f * t - 10.0f) / 2.0f
                            : (2.0f - std::pow(2.0f, -20.0f * t + 10.0f)) / 2.0f;
        case Ease::InCirc:
            return 1.0f - std::sqrt(1.0f - t * t);
        case Ease::OutCirc:
            return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
        case Ease::InOutCirc:
            return t < 0.5f ? (1.0f - std::sqrt(1.0f - 4.0f * t * t)) / 2.0f
                            : (std::sqrt(1.0f - (-2.0f * t + 2.0f) * (-2.0f * t + 2.0f)) + 1.0f) / 2.0f;
        // A period of zero or less selects the default, which also keeps the helpers from dividing
        // by zero.
        case Ease::InElastic:
            return InElastic(t, s, period > 0.0f ? period : EaseFunction::kDefaultPeriod);
        case Ease::OutElastic:
            return OutElastic(t, s, period > 0.0f ? period : EaseFunction::kDefaultPeriod);
        case Ease::InOutElastic:
            return InOutElastic(t, s, period > 0.0f ? period : EaseFunction::kDefaultPeriod * 1.5f);
        case Ease::InBack:
            return t * t * ((s + 1.0f) * t - s);
        case Ease::OutBack: {
            const float u = t - 1.0f;
            return u * u * ((s + 1.0f) * u + s) + 1.0f;
        }
        case Ease::InOutBack:
            return InOutBack(t, s);
        case Ease::InBounce:
            return 1.0f - OutBounce(1.0f - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) / 2.0f : (1.0f + OutBounce(2.0f * t - 1.0f)) / 2.0f;
    }
    // Reached only by a value outside the enumerators, which then acts as Linear.
    return t;
}

bool IsElastic(Ease ease) {
    return ease == Ease::InElastic || ease == Ease::OutElastic || ease == Ease::InOutElastic;
}

}  // namespace

float EaseFunction::Evaluate(Ease ease, float t) {
    // Back and elastic eases share the parameter but not its default, so the ease decides which
    // one to pass.
    return Evaluate(ease, t, IsElastic(ease) ? kDefaultAmplitude : kDefaultOvershoot, 0.0f);
}

float EaseFunction::Evaluate(Ease ease, float t, float overshootOrAmplitude, float period) {
    // Exact ends, so a finished tween lands on its end value whatever the formula's rounding.
    if (t <= 0.0f) {
        return 0.0f;
    }
    if (t >= 1.0f) {
        return 1.0f;
    }
    return EvaluateInterior(ease, t, overshootOrAmplitude, period);
}

float EaseFunction::Evaluate(const AnimationCurve& curve, float t) {
    // An empty curve acts as Linear, and the key lookups below need at least one key.
    if (curve.length() == 0) {
        return t;
    }
    const float first = curve[0].time;
    const float last = curve[curve.length() - 1].time;
    // Keys from time 2 to 6 with t = 0.25 sample the curve at 3. Here t is not clamped.
    return curve.Evaluate(first + (last - first) * t);
}

}  // namespace engine

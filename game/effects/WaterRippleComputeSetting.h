#pragma once

#include "engine/math/Vector2.h"
#include "game/core/Ranges.h"

namespace game {

// How water ripples look and how many there are (the ripple simulator's settings asset).
struct WaterRippleComputeSetting {
    RangeFloat fadeSpeedRange{0.5f, 1.0f};               // strength lost per second, per ripple
    RangeFloat rippleStrengthRange{0.7f, 0.99f};         // starting strength
    RangeFloat rippleThicknessRange{0.7f, 1.6f};         // starting ring thickness, metres
    RangeFloat thicknessAttenuation{2.0f, 4.0f};         // how fast the thickening slows down
    float minSeparateSpeed = 1.0f;                       // metres per second a ring spreads at least
    float thicknessIncreaseSpeed = 1.0f;                 // metres per second a ring thickens at first
    RangeFloat forceAttenuation{0.2f, 0.5f};             // share of the push lost per second
    float addRippleMinInterval = 0.05f;                  // seconds between two spawned ripples
    int maxRippleCount = 50;                             // the ring of ripple records
    engine::Vector2 textureSize{256.0f, 256.0f};         // ripple texture, pixels
    engine::Vector2 rippleRenderAreaSize{20.0f, 50.0f};  // world X by Z covered by the texture, metres

    const RangeFloat& FadeSpeedRange() const { return fadeSpeedRange; }
    const RangeFloat& RippleStrengthRange() const { return rippleStrengthRange; }
    const RangeFloat& RippleThicknessRange() const { return rippleThicknessRange; }
    const RangeFloat& ThicknessAttenuation() const { return thicknessAttenuation; }
    float MINSeparateSpeed() const { return minSeparateSpeed; }
    float ThicknessIncreaseSpeed() const { return thicknessIncreaseSpeed; }
    const RangeFloat& ForceAttenuation() const { return forceAttenuation; }
    float AddRippleMinInterval() const { return addRippleMinInterval; }
    int MAXRippleCount() const { return maxRippleCount; }
    engine::Vector2 TextureSize() const { return textureSize; }
    engine::Vector2 RippleRenderAreaSize() const { return rippleRenderAreaSize; }

    static void RegisterType();
};

}  // namespace game

/*
 * Registers the ripple settings struct with the engine's type registry, pairing a field name with
 * each member so that a settings asset can be described by name.
 */
#include "game/effects/WaterRippleComputeSetting.h"

#include "engine/assets/TypeRegistry.h"

namespace game {

void WaterRippleComputeSetting::RegisterType() {
    // The two declared ranges exclude zero, so an interval within them is positive and the ring
    // has at least one record. At the top of its range, 4096 records of 52 bytes come to 212,992
    // bytes; the default 50 need 2,600.
    engine::TypeRegistry::Register<WaterRippleComputeSetting>("WaterRippleComputeSetting")
        .Field("fadeSpeedRange", &WaterRippleComputeSetting::fadeSpeedRange)
        .Field("rippleStrengthRange", &WaterRippleComputeSetting::rippleStrengthRange)
        .Field("rippleThicknessRange", &WaterRippleComputeSetting::rippleThicknessRange)
        .Field("thicknessAttenuation", &WaterRippleComputeSetting::thicknessAttenuation)
        .Field("minSeparateSpeed", &WaterRippleComputeSetting::minSeparateSpeed)
        .Field("thicknessIncreaseSpeed", &WaterRippleComputeSetting::thicknessIncreaseSpeed)
        .Field("forceAttenuation", &WaterRippleComputeSetting::forceAttenuation)
        .Field("addRippleMinInterval", &WaterRippleComputeSetting::addRippleMinInterval, engine::FieldRange{0.001, 10})
        .Field("maxRippleCount", &WaterRippleComputeSetting::maxRippleCount, engine::FieldRange{1, 4096})
        .Field("textureSize", &WaterRippleComputeSetting::textureSize)
        .Field("rippleRenderAreaSize", &WaterRippleComputeSetting::rippleRenderAreaSize);
}

}  // namespace game

/*
 * Describes the quality levels to the type registry and brings a level index into the bounds of a
 * list. The per-level record is registered ahead of the setting that holds a list of them.
 */
#include "game/data/settings/QualitySetting.h"

#include <algorithm>

#include "engine/assets/TypeRegistry.h"

namespace game {

int QualitySetting::ClampLevel(int level, int levelCount) {
    // With 3 levels, 5 becomes 2 and -1 becomes 0. The count is tested first because std::clamp is
    // undefined when the upper bound, here levelCount - 1, falls below 0.
    return levelCount > 0 ? std::clamp(level, 0, levelCount - 1) : level;
}

void QualitySetting::RegisterType() {
    engine::TypeRegistry::Register<QualityConfig>("QualityConfig")
        .Field("targetFrameRate", &QualityConfig::targetFrameRate, engine::FieldRange{1, 240})
        .Field("resolution", &QualityConfig::resolution, engine::FieldRange{64, 8192})
        .Field("enableHDR", &QualityConfig::enableHDR)
        .Field("enableSoftShadow", &QualityConfig::enableSoftShadow)
        .Field("enableShadow", &QualityConfig::enableShadow)
        .Field("enableWaterInteractEffect", &QualityConfig::enableWaterInteractEffect);
    engine::TypeRegistry::Register<QualitySetting>("QualitySetting")
        .Field("configs", &QualitySetting::configs)
        .Field("qualityDegradeCheckTimeThreshold", &QualitySetting::qualityDegradeCheckTimeThreshold,
               engine::FieldRange{0, 3600});
}

}  // namespace game

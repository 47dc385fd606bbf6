#include "game/data/settings/QualitySetting.h"

#include <algorithm>

#include "engine/assets/TypeRegistry.h"

namespace game {

int QualitySetting::ClampLevel(int level, int levelCount) {
    return levelCount > 0 ? std::clamp(level, 0, levelCount - 1) : level;
}

void QualitySetting::RegisterType() {
    engine::TypeRegistry::Register<QualityConfig>("QualityConfig")
        .Field("targetFrameRate", &QualityConfig::targetFrameRate)
        .Field("resolution", &QualityConfig::resolution)
        .Field("enableHDR", &QualityConfig::enableHDR)
        .Field("enableSoftShadow", &QualityConfig::enableSoftShadow)
        .Field("enableShadow", &QualityConfig::enableShadow)
        .Field("enableWaterInteractEffect", &QualityConfig::enableWaterInteractEffect);
    engine::TypeRegistry::Register<QualitySetting>("QualitySetting")
        .Field("configs", &QualitySetting::configs)
        .Field("qualityDegradeCheckTimeThreshold", &QualitySetting::qualityDegradeCheckTimeThreshold);
}

}  // namespace game

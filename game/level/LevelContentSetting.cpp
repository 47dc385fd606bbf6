#include "game/level/LevelContentSetting.h"

#include <fmt/format.h>

#include "engine/assets/TypeRegistry.h"

namespace game {

std::string LevelContentSetting::AssetPath(int level) {
    return fmt::format("Setting/LevelSettings/{}.asset", level);
}

void LevelContentSetting::RegisterType() {
    engine::TypeRegistry::Register<LevelContentSetting>("LevelContentSetting")
        .Field("sceneName", &LevelContentSetting::sceneName)
        .Field("mainRoadIds", &LevelContentSetting::mainRoadIds)
        .Field("playerCarStartType", &LevelContentSetting::playerCarStartType)
        .Field("npcCarStartType", &LevelContentSetting::npcCarStartType)
        .Field("referenceDistance", &LevelContentSetting::referenceDistance)
        .Field("stupidNpcChangeCarDistance", &LevelContentSetting::stupidNpcChangeCarDistance)
        .Field("canUpgradeCarIds", &LevelContentSetting::canUpgradeCarIds);
}

}  // namespace game

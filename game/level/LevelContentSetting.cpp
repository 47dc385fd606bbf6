/*
 * Builds the asset path of a level's settings and tells the type registry how to fill a
 * LevelContentSetting, with Validate as the hook for checks that span a whole list. Validate
 * reports bad content by throwing SerializationError, and its car check also depends on the car
 * table's current rows.
 */
#include "game/level/LevelContentSetting.h"

#include <fmt/format.h>

#include "engine/assets/TypeRegistry.h"
#include "game/data/tables/CarTable.h"

namespace game {

std::string LevelContentSetting::AssetPath(int level) {
    return fmt::format("Setting/LevelSettings/{}.asset", level);
}

void LevelContentSetting::Validate(const LevelContentSetting& setting) {
    if (setting.mainRoadIds.empty()) {
        // The road system's own text for it, which alone names nothing.
        throw engine::SerializationError(
            "LevelContentSetting.mainRoadIds is empty: Index was outside the bounds of the array.");
    }
    // The limit itself passes: 256 segments are accepted, 257 are refused.
    if (setting.mainRoadIds.size() > MaxRoadSegments) {
        throw engine::SerializationError(
            fmt::format("LevelContentSetting.mainRoadIds: {} segments, more than a level may hold ({})",
                        setting.mainRoadIds.size(), MaxRoadSegments));
    }
    // An empty car table, as before it is loaded, skips the id check; otherwise every upgrade id
    // would be refused. With ids {1, 3} and a table holding 1 and 2, the loop throws at index 1,
    // naming id 3.
    const auto& cars = table::CarTable::valueDic();
    for (std::size_t i = 0; i < setting.canUpgradeCarIds.size() && !cars.empty(); ++i) {
        if (!cars.contains(setting.canUpgradeCarIds[i])) {
            throw engine::SerializationError(fmt::format(
                "LevelContentSetting.canUpgradeCarIds[{}]: {} is not a car table id", i, setting.canUpgradeCarIds[i]));
        }
    }
}

void LevelContentSetting::RegisterType() {
    using engine::FieldRange;
    // Only the two distances carry a range, 0 to 1e5.
    engine::TypeRegistry::Register<LevelContentSetting>("LevelContentSetting")
        .Field("sceneName", &LevelContentSetting::sceneName)
        .Field("mainRoadIds", &LevelContentSetting::mainRoadIds)
        .Field("playerCarStartType", &LevelContentSetting::playerCarStartType)
        .Field("npcCarStartType", &LevelContentSetting::npcCarStartType)
        .Field("referenceDistance", &LevelContentSetting::referenceDistance, FieldRange{0, 1e5})
        .Field("stupidNpcChangeCarDistance", &LevelContentSetting::stupidNpcChangeCarDistance, FieldRange{0, 1e5})
        .Field("canUpgradeCarIds", &LevelContentSetting::canUpgradeCarIds)
        .OnLoaded(&LevelContentSetting::Validate);
}

}  // namespace game

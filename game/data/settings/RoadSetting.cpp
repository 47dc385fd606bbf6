/*
 * Registers the road dimensions with the type registry, each with a range. Zero lies outside the
 * ranges of both widths and the lane count, but is allowed for the unload distance.
 */
#include "game/data/settings/RoadSetting.h"

#include "engine/assets/TypeRegistry.h"

namespace game {

void RoadSetting::RegisterType() {
    engine::TypeRegistry::Register<RoadSetting>("RoadSetting")
        .Field("roadWidth", &RoadSetting::roadWidth, engine::FieldRange{0.1, 1e4})  // m
        .Field("innerRoadWidth", &RoadSetting::innerRoadWidth, engine::FieldRange{0.1, 1e4})
        .Field("roadLaneCount", &RoadSetting::roadLaneCount, engine::FieldRange{1, 100})
        .Field("startUnloadOldRoadSegmentBehindOfDistance", &RoadSetting::startUnloadOldRoadSegmentBehindOfDistance,
               engine::FieldRange{0, 1e5});
}

}  // namespace game

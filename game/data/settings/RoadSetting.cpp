/*
 * Registers the road dimensions with the type registry; roadWidth alone carries a range, from 0.1
 * to 10000 metres, and the other three are taken without one.
 */
#include "game/data/settings/RoadSetting.h"

#include "engine/assets/TypeRegistry.h"

namespace game {

void RoadSetting::RegisterType() {
    engine::TypeRegistry::Register<RoadSetting>("RoadSetting")
        .Field("roadWidth", &RoadSetting::roadWidth, engine::FieldRange{0.1, 1e4})  // m
        .Field("innerRoadWidth", &RoadSetting::innerRoadWidth)
        .Field("roadLaneCount", &RoadSetting::roadLaneCount)
        .Field("startUnloadOldRoadSegmentBehindOfDistance", &RoadSetting::startUnloadOldRoadSegmentBehindOfDistance);
}

}  // namespace game

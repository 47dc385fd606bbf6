#pragma once

namespace game {

// Run order of entity components: lower values run first, equal values in attach order.
enum class EntityComponentPriority : int {
    PlayerInfoCollector = 0,  // no component uses it
    RoadDetector = 1,
    GroundSurfaceDetector = 2,
    WaterDetector = 3,
    Common = 4,  // every other component
};

}  // namespace game

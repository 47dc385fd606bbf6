#pragma once

#include <cstdint>

namespace game {

// Settings asset "Setting/RoadSetting.asset": road dimensions (metres). Loaded at start-up; no
// rule of the game reads it yet.
struct RoadSetting {
    float roadWidth = 20.0f;
    float innerRoadWidth = 19.0f;
    std::int32_t roadLaneCount = 5;
    float startUnloadOldRoadSegmentBehindOfDistance = 50.0f;

    float RoadWidth() const { return roadWidth; }
    float InnerRoadWidth() const { return innerRoadWidth; }
    std::int32_t RoadLaneCount() const { return roadLaneCount; }
    float StartUnloadOldRoadSegmentBehindOfDistance() const { return startUnloadOldRoadSegmentBehindOfDistance; }

    static void RegisterType();
};

}  // namespace game

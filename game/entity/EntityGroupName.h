#pragma once

namespace game {

// The entity groups added at start-up.
struct EntityGroupName {
    static constexpr const char* Car = "Car";
    static constexpr const char* CarIndicator = "CarIndicator";
    static constexpr const char* Camera = "Camera";
    static constexpr const char* Road = "Road";
    static constexpr const char* RoadContent = "RoadContent";
};

}  // namespace game

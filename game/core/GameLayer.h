#pragma once

namespace game {

// Physics and rendering layer numbers of the game's objects.
struct GameLayer {
    static constexpr int Default = 0;
    static constexpr int IgnoreRaycast = 2;
    static constexpr int Water = 4;
    static constexpr int UI = 5;
    static constexpr int Road = 7;
    static constexpr int Car = 8;
    static constexpr int RoadVolume = 9;
    static constexpr int FinishLine = 10;
    static constexpr int Wall = 11;
    static constexpr int Crop = 12;
    static constexpr int StopVolume = 13;
    static constexpr int FinishRoadBanner = 14;
};

// Single-bit masks of the layers above, for physics queries and camera culling.
struct GameLayerMask {
    static constexpr int None = 0;
    static constexpr int Default = 1 << GameLayer::Default;
    static constexpr int IgnoreRaycast = 1 << GameLayer::IgnoreRaycast;
    static constexpr int Water = 1 << GameLayer::Water;
    static constexpr int UI = 1 << GameLayer::UI;
    static constexpr int Road = 1 << GameLayer::Road;
    static constexpr int Car = 1 << GameLayer::Car;
    static constexpr int RoadVolume = 1 << GameLayer::RoadVolume;
    static constexpr int FinishLine = 1 << GameLayer::FinishLine;
    static constexpr int Wall = 1 << GameLayer::Wall;
    static constexpr int Crop = 1 << GameLayer::Crop;
    static constexpr int StopVolume = 1 << GameLayer::StopVolume;
    static constexpr int FinishRoadBanner = 1 << GameLayer::FinishRoadBanner;
};

// The game tags no objects.
struct GameTag {};

}  // namespace game

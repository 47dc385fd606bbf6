#pragma once

#include <memory>
#include <string>

#include "game/core/CarType.h"

namespace engine {
class Mesh;
}

namespace game {

// The game's low-poly meshes, built from code on first use and kept by name in the engine's mesh
// library ("Look/..."). Every mesh colours its faces from the palette.
class LookMeshes {
public:
    // A vehicle's body in its car's root frame: the ground is `groundY` below the root.
    static std::shared_ptr<engine::Mesh> Vehicle(CarType type, bool player, float groundY);
    // The harvester's reel about its local X axis, which it turns about.
    static std::shared_ptr<engine::Mesh> Reel(bool player);
    // A wheel of `radius` turning about its local X axis.
    static std::shared_ptr<engine::Mesh> Wheel(CarType type, bool player, float radius);
    // A road segment's ground from z = -length/2 to +length/2: the terrain of its best vehicle type
    // across `width` metres, verges and props on both sides.
    static std::shared_ptr<engine::Mesh> Terrain(CarType bestType, float length, float width, bool finish);
    // The water surface over a water segment.
    static std::shared_ptr<engine::Mesh> WaterSurface(float length, float width);
    static std::shared_ptr<engine::Mesh> Brick(float x, float y, float z);
    static std::shared_ptr<engine::Mesh> Wheat();
    // A steel drum on its base (1.2 m tall, 0.55 m radius), fine enough for dents to show.
    static std::shared_ptr<engine::Mesh> Barrel();
    // A track's belt round its end wheels along Z about its origin, its tread texture running along
    // the belt (the snow bike's two, "Look/Track/SnowBike", scroll it).
    static std::shared_ptr<engine::Mesh> Track(float length, float radius, float width);
    static std::shared_ptr<engine::Mesh> Boulder(float x, float y, float z);
    static std::shared_ptr<engine::Mesh> Banner(float x, float y, float z);
    static std::shared_ptr<engine::Mesh> Marker();
    static std::shared_ptr<engine::Mesh> Ground();
    // Snow or mud that sinks under the cars: a fine grid `surfaceY` above the road.
    static std::shared_ptr<engine::Mesh> DeformableGround(CarType bestType, float length, float width);
    // The library name of that ground ("Look/Ground/Snow/120").
    static std::string DeformableGroundName(CarType bestType, float length);
    // A parked car of finely split faces, so that it flattens smoothly where it is crushed.
    static std::shared_ptr<engine::Mesh> ParkedCar();

    // Makes the meshes that templates name findable: "Look/Ground", "Look/Marker", "Look/Wheat",
    // "Look/Track/SnowBike", "Obstacle/Barrel".
    static void Register();
};

}  // namespace game

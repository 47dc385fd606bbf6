/*
 * Describes a car that carries the data for its reel while attached components do the work. Its
 * class makes the assembly add HarvesterWheelRotator with the ready set, before the race starts,
 * and HarvesterCropsHarvest in place of CarCropsCrush with the race set.
 */
#pragma once

#include "game/car/CarEntity.h"
#include "game/car/effects/CarEffectInterfaces.h"

namespace engine {
class Transform;
}  // namespace engine

namespace game {

// The harvester, which harvests crop fields with the reel in front.
class HarvesterEntity final : public CarEntity,
                              public effects::ICarTyreSmokeEffect,
                              public effects::ICarTyreTrailEffect,
                              public effects::ICarStoneEffect,
                              public effects::ICarSnowSmokeEffect,
                              public effects::ICarTyreSmokeInObstacleRoad,
                              public effects::ICarGrassSmokeEffect {
public:
    engine::Transform* HarvesterWheelRoot() const { return harvesterWheelRoot; }
    // Gives the configured rate, not a measured one; at the default of 360 the reel makes one full
    // turn per second.
    float HarvesterWheelRotateSpeed() const { return harvesterWheelRotateSpeed; }
    engine::Transform* HarvesterWheelVolume() const { return harvesterWheelVolume; }

    static void RegisterType();

private:
    engine::Transform* harvesterWheelRoot = nullptr;
    float harvesterWheelRotateSpeed = 360.0f;  // degrees per second of reel spin
    engine::Transform* harvesterWheelVolume = nullptr;
};

}  // namespace game

/*
 * Joins the common car base with six effect interfaces and has no data or behaviour in its own
 * body. Its static registration function is the sole member declared here.
 */
#pragma once

#include "game/car/CarEntity.h"
#include "game/car/effects/CarEffectInterfaces.h"

namespace game {

// The mud buggy, fast on mud roads.
class MudCarEntity final : public CarEntity,
                           public effects::ICarSnowSmokeEffect,
                           public effects::ICarTyreHighwayEffect,
                           public effects::ICarStoneEffect,
                           public effects::ICarTyreSmokeInObstacleRoad,
                           public effects::ICarGrassSmokeEffect,
                           public effects::ICarTyreSmokeEffect {
public:
    // Static, so the type can be registered before a car of it exists.
    static void RegisterType();
};

}  // namespace game

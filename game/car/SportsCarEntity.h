/*
 * Joins the common car base with seven effect interfaces. The body holds no state of its own and
 * declares only the registration function, so what sets this car apart in code is its base list.
 */
#pragma once

#include "game/car/CarEntity.h"
#include "game/car/effects/CarEffectInterfaces.h"

namespace game {

// The low sports car, fast on the highway.
class SportsCarEntity final : public CarEntity,
                              public effects::ICarStoneEffect,
                              public effects::ICarTyreSparkEffect,
                              public effects::ICarSnowSmokeEffect,
                              public effects::ICarTailSmokeEffect,
                              public effects::ICarGrassSmokeEffect,
                              public effects::ICarTyreSmokeEffect,
                              public effects::ICarTyreSmokeInObstacleRoad {
public:
    // Static, so the type can be registered before a car of it exists.
    static void RegisterType();
};

}  // namespace game

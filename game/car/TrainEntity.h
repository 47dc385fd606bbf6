/*
 * Joins the common car base with seven effect interfaces, among them a spark effect of its own
 * kind for trains. It keeps no state in its body and declares only the registration function.
 */
#pragma once

#include "game/car/CarEntity.h"
#include "game/car/effects/CarEffectInterfaces.h"

namespace game {

// The locomotive, fast on rails.
class TrainEntity final : public CarEntity,
                          public effects::ICarTyreSparkEffect,
                          public effects::ICarTyreTrailEffect,
                          public effects::ICarTrainSparkEffect,
                          public effects::ICarSnowSmokeEffect,
                          public effects::ICarGrassSmokeEffect,
                          public effects::ICarTyreSmokeEffect,
                          public effects::ICarTyreSmokeInObstacleRoad {
public:
    // Static, so the type can be registered before a car of it exists.
    static void RegisterType();
};

}  // namespace game

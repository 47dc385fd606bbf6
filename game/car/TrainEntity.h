#pragma once

#include "game/car/CarEntity.h"
#include "game/car/effects/CarEffectInterfaces.h"

namespace engine {
class ParticleSystem;
}  // namespace engine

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
    engine::ParticleSystem* TyreSparkFx() const override { return tyreSparkFx; }
    const effects::TrailRendererList& TyreTrailFxs() const override { return tyreTrailFxs; }
    engine::ParticleSystem* TrainSparkFx() const override { return trainSparkFx; }
    engine::ParticleSystem* SnowSmokeFx() const override { return snowSmokeFx; }
    engine::ParticleSystem* GrassSmoke() const override { return grassSmoke; }
    engine::ParticleSystem* TyreSmokeFx() const override { return tyreSmokeFx; }
    engine::ParticleSystem* TyreSmokeFxInObstalce() const override { return tyreSmokeFxInObstalce; }

    static void RegisterType();

private:
    engine::ParticleSystem* tyreSparkFx = nullptr;
    effects::TrailRendererList tyreTrailFxs;
    engine::ParticleSystem* trainSparkFx = nullptr;
    engine::ParticleSystem* snowSmokeFx = nullptr;
    engine::ParticleSystem* grassSmoke = nullptr;
    engine::ParticleSystem* tyreSmokeFx = nullptr;
    engine::ParticleSystem* tyreSmokeFxInObstalce = nullptr;
};

}  // namespace game

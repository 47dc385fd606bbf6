#pragma once

#include "game/car/CarEntity.h"
#include "game/car/effects/CarEffectInterfaces.h"

namespace engine {
class ParticleSystem;
}  // namespace engine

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
    engine::ParticleSystem* StoneFx() const override { return stoneFx; }
    engine::ParticleSystem* TyreSparkFx() const override { return tyreSparkFx; }
    engine::ParticleSystem* SnowSmokeFx() const override { return snowSmokeFx; }
    engine::ParticleSystem* TailSmokeFx() const override { return tailSmokeFx; }
    engine::ParticleSystem* GrassSmoke() const override { return grassSmoke; }
    engine::ParticleSystem* TyreSmokeFx() const override { return tyreSmokeFx; }
    engine::ParticleSystem* TyreSmokeFxInObstalce() const override { return tyreSmokeFxInObstalce; }

    static void RegisterType();

private:
    engine::ParticleSystem* tailSmokeFx = nullptr;
    engine::ParticleSystem* tyreSparkFx = nullptr;
    engine::ParticleSystem* stoneFx = nullptr;
    engine::ParticleSystem* snowSmokeFx = nullptr;
    engine::ParticleSystem* grassSmoke = nullptr;
    engine::ParticleSystem* tyreSmokeFx = nullptr;
    engine::ParticleSystem* tyreSmokeFxInObstalce = nullptr;
};

}  // namespace game

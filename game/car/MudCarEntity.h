#pragma once

#include "game/car/CarEntity.h"
#include "game/car/effects/CarEffectInterfaces.h"

namespace engine {
class ParticleSystem;
}  // namespace engine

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
    engine::ParticleSystem* SnowSmokeFx() const override { return snowSmokeFx; }
    const effects::TrailRendererList& TyreHighwayFx() const override { return tyreHighwayFx; }
    engine::ParticleSystem* StoneFx() const override { return stoneFx; }
    engine::ParticleSystem* TyreSmokeFxInObstalce() const override { return tyreSmokeFxInObstalce; }
    engine::ParticleSystem* GrassSmoke() const override { return grassSmoke; }
    engine::ParticleSystem* TyreSmokeFx() const override { return tyreSmokeFx; }

    static void RegisterType();

private:
    engine::ParticleSystem* snowSmokeFx = nullptr;
    effects::TrailRendererList tyreHighwayFx;
    engine::ParticleSystem* stoneFx = nullptr;
    engine::ParticleSystem* tyreSmokeFxInObstalce = nullptr;
    engine::ParticleSystem* grassSmoke = nullptr;
    engine::ParticleSystem* tyreSmokeFx = nullptr;
};

}  // namespace game

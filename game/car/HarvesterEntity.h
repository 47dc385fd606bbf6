#pragma once

#include "game/car/CarEntity.h"
#include "game/car/effects/CarEffectInterfaces.h"

namespace engine {
class ParticleSystem;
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
    engine::ParticleSystem* TyreSmokeFx() const override { return tyreSmokeFx; }
    const effects::TrailRendererList& TyreTrailFxs() const override { return tyreTrailFxs; }
    engine::ParticleSystem* StoneFx() const override { return stoneFx; }
    engine::ParticleSystem* SnowSmokeFx() const override { return snowSmokeFx; }
    engine::ParticleSystem* TyreSmokeFxInObstalce() const override { return tyreSmokeFxInObstalce; }
    engine::ParticleSystem* GrassSmoke() const override { return grassSmoke; }
    engine::Transform* HarvesterWheelRoot() const { return harvesterWheelRoot; }
    float HarvesterWheelRotateSpeed() const { return harvesterWheelRotateSpeed; }
    engine::Transform* HarvesterWheelVolume() const { return harvesterWheelVolume; }

    static void RegisterType();

private:
    engine::Transform* harvesterWheelRoot = nullptr;
    float harvesterWheelRotateSpeed = 360.0f;  // degrees per second of reel spin
    engine::Transform* harvesterWheelVolume = nullptr;
    engine::ParticleSystem* grassSmoke = nullptr;
    engine::ParticleSystem* tyreSmokeFx = nullptr;
    effects::TrailRendererList tyreTrailFxs;
    engine::ParticleSystem* stoneFx = nullptr;
    engine::ParticleSystem* snowSmokeFx = nullptr;
    engine::ParticleSystem* tyreSmokeFxInObstalce = nullptr;
};

}  // namespace game

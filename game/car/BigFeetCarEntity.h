#pragma once

#include "game/car/CarEntity.h"
#include "game/car/effects/CarEffectInterfaces.h"

namespace engine {
class ParticleSystem;
class Transform;
}  // namespace engine

namespace game {

// The big-foot truck, which drives over obstacles; its shafts follow the wheels.
class BigFeetCarEntity final : public CarEntity,
                               public effects::ICarTyreSparkEffect,
                               public effects::ICarTyreTrailEffect,
                               public effects::ICarStoneEffect,
                               public effects::ICarSnowSmokeEffect,
                               public effects::ICarGrassSmokeEffect,
                               public effects::ICarTyreSmokeEffect,
                               public effects::ICarTyreSmokeInObstacleRoad {
public:
    engine::ParticleSystem* TyreSparkFx() const override { return tyreSparkFx; }
    const effects::TrailRendererList& TyreTrailFxs() const override { return tyreTrailFxs; }
    engine::ParticleSystem* StoneFx() const override { return stoneFx; }
    engine::ParticleSystem* SnowSmokeFx() const override { return snowSmokeFx; }
    engine::ParticleSystem* GrassSmoke() const override { return grassSmoke; }
    engine::ParticleSystem* TyreSmokeFx() const override { return tyreSmokeFx; }
    engine::ParticleSystem* TyreSmokeFxInObstalce() const override { return tyreSmokeFxInObstalce; }
    engine::Transform* FrontLeftWheelTransform() const { return frontLeftWheelTransform; }
    engine::Transform* FrontRightWheelTransform() const { return frontRightWheelTransform; }
    engine::Transform* RearLeftWheelTransform() const { return rearLeftWheelTransform; }
    engine::Transform* RearRightWheelTransform() const { return rearRightWheelTransform; }
    engine::Transform* BackShaft() const { return backShaft; }
    engine::Transform* FrontShaft() const { return frontShaft; }

    static void RegisterType();

private:
    engine::Transform* frontLeftWheelTransform = nullptr;
    engine::Transform* frontRightWheelTransform = nullptr;
    engine::Transform* rearLeftWheelTransform = nullptr;
    engine::Transform* rearRightWheelTransform = nullptr;
    engine::Transform* backShaft = nullptr;
    engine::Transform* frontShaft = nullptr;
    engine::ParticleSystem* tyreSparkFx = nullptr;
    effects::TrailRendererList tyreTrailFxs;
    engine::ParticleSystem* stoneFx = nullptr;
    engine::ParticleSystem* snowSmokeFx = nullptr;
    engine::ParticleSystem* grassSmoke = nullptr;
    engine::ParticleSystem* tyreSmokeFx = nullptr;
    engine::ParticleSystem* tyreSmokeFxInObstalce = nullptr;
};

}  // namespace game

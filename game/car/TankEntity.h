/*
 * Combines the common car base with effect interfaces and the track interface, and keeps the
 * particle systems, highway trails and track renderers itself. Other code reaches these parts
 * through the overridden getters. TankBreakWall is the component that works on this type.
 */
#pragma once

#include "game/car/CarEntity.h"
#include "game/car/ICarWithTrack.h"
#include "game/car/effects/CarEffectInterfaces.h"

namespace engine {
// Only pointers to it are used here, so the full type is not needed.
class ParticleSystem;
}  // namespace engine

namespace game {

// The tank, which breaks through brick walls; its tracks do not scroll.
class TankEntity final : public CarEntity,
                         public effects::ICarGrassSmokeEffect,
                         public effects::ICarTyreSparkEffect,
                         public effects::ICarStoneEffect,
                         public effects::ICarSnowSmokeEffect,
                         public effects::ICarTyreSmokeEffect,
                         public effects::ICarTyreSmokeInObstacleRoad,
                         public ICarWithTrack,
                         public effects::ICarTyreHighwayEffect {
public:
    // Null while no effect is set, as with the other particle getters.
    engine::ParticleSystem* GrassSmoke() const override { return grassSmoke; }
    engine::ParticleSystem* TyreSparkFx() const override { return tyreSparkFx; }
    engine::ParticleSystem* StoneFx() const override { return stoneFx; }
    engine::ParticleSystem* SnowSmokeFx() const override { return snowSmokeFx; }
    engine::ParticleSystem* TyreSmokeFx() const override { return tyreSmokeFx; }
    // The name must match the interface's virtual letter for letter, or override will not compile.
    engine::ParticleSystem* TyreSmokeFxInObstalce() const override { return tyreSmokeFxInObstalce; }
    // Tracks move with the wheels' rate.
    float RotateSpeed() const override { return WheelRotateSpeedRate(); }
    // Having this list does not move the tracks by itself; CarTrackRotate does that where it is
    // attached.
    const RendererList& TrackRenderers() const override { return trackRenderers; }
    const effects::TrailRendererList& TyreHighwayFx() const override { return tyreHighwayFx; }

    static void RegisterType();

private:
    RendererList trackRenderers;
    // Raw pointers that this class does not delete, null until set.
    engine::ParticleSystem* grassSmoke = nullptr;
    engine::ParticleSystem* tyreSparkFx = nullptr;
    engine::ParticleSystem* stoneFx = nullptr;
    engine::ParticleSystem* snowSmokeFx = nullptr;
    engine::ParticleSystem* tyreSmokeFx = nullptr;
    engine::ParticleSystem* tyreSmokeFxInObstalce = nullptr;
    // Starts empty, and the getter hands out a reference to it, valid as long as the tank lives.
    effects::TrailRendererList tyreHighwayFx;
};

}  // namespace game

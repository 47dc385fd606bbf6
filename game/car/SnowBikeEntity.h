#pragma once

#include "game/car/CarEntity.h"
#include "game/car/ICarWithTrack.h"
#include "game/car/effects/CarEffectInterfaces.h"

namespace game {

// The snow bike, fast on snow fields; its tracks scroll.
class SnowBikeEntity final : public CarEntity,
                             public effects::ICarTyreSparkEffect,
                             public effects::ICarTyreTrailEffect,
                             public effects::ICarStoneEffect,
                             public effects::ICarSnowSmokeEffect,
                             public effects::ICarGrassSmokeEffect,
                             public effects::ICarTyreSmokeEffect,
                             public effects::ICarTyreSmokeInObstacleRoad,
                             public ICarWithTrack,
                             public effects::ICarTyreHighwayEffect {
public:
    // Tracks move with the wheels' rate.
    float RotateSpeed() const override { return WheelRotateSpeedRate(); }
    // A change to the list after CarTrackRotate has attached shows only at its next attach.
    const RendererList& TrackRenderers() const override { return trackRenderers; }

    static void RegisterType();

    // The tracks' own materials are made here, at the level load, not at the first change into it.
    void OnInit(const std::any& userData) override;

private:
    // Registered by name in RegisterType. CarTrackRotate skips null entries.
    RendererList trackRenderers;
};

}  // namespace game

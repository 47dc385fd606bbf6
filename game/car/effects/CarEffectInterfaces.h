#pragma once

#include <vector>

#include "engine/render/TrailRenderer.h"  // complete, so the vehicle classes can register trail fields

namespace engine {
class ParticleSystem;
}  // namespace engine

namespace game::effects {

// The trails of one trail effect (one per tyre).
using TrailRendererList = std::vector<engine::TrailRenderer*>;

// One interface per effect kind a vehicle's model may offer; each is the getter of the same-named
// field of the vehicle class. The road-effect updater skips kinds a vehicle does not implement.

class ICarGrassSmokeEffect {
public:
    virtual engine::ParticleSystem* GrassSmoke() const = 0;

protected:
    ~ICarGrassSmokeEffect() = default;
};

class ICarSnowSmokeEffect {
public:
    virtual engine::ParticleSystem* SnowSmokeFx() const = 0;

protected:
    ~ICarSnowSmokeEffect() = default;
};

class ICarStoneEffect {
public:
    virtual engine::ParticleSystem* StoneFx() const = 0;

protected:
    ~ICarStoneEffect() = default;
};

class ICarTailSmokeEffect {
public:
    virtual engine::ParticleSystem* TailSmokeFx() const = 0;

protected:
    ~ICarTailSmokeEffect() = default;
};

class ICarTrainSparkEffect {
public:
    virtual engine::ParticleSystem* TrainSparkFx() const = 0;

protected:
    ~ICarTrainSparkEffect() = default;
};

class ICarTyreHighwayEffect {
public:
    virtual const TrailRendererList& TyreHighwayFx() const = 0;

protected:
    ~ICarTyreHighwayEffect() = default;
};

class ICarTyreSmokeEffect {
public:
    virtual engine::ParticleSystem* TyreSmokeFx() const = 0;

protected:
    ~ICarTyreSmokeEffect() = default;
};

class ICarTyreSmokeInObstacleRoad {
public:
    virtual engine::ParticleSystem* TyreSmokeFxInObstalce() const = 0;

protected:
    ~ICarTyreSmokeInObstacleRoad() = default;
};

class ICarTyreSparkEffect {
public:
    virtual engine::ParticleSystem* TyreSparkFx() const = 0;

protected:
    ~ICarTyreSparkEffect() = default;
};

class ICarTyreTrailEffect {
public:
    virtual const TrailRendererList& TyreTrailFxs() const = 0;

protected:
    ~ICarTyreTrailEffect() = default;
};

// No vehicle offers it.
class ICarWallSmokeEffect {
public:
    virtual engine::ParticleSystem* WallSmokeFx() const = 0;

protected:
    ~ICarWallSmokeEffect() = default;
};

class ICarWaterTravelEffect {
public:
    virtual engine::ParticleSystem* WaterTravelFx() const = 0;

protected:
    ~ICarWaterTravelEffect() = default;
};

}  // namespace game::effects

#pragma once

#include <span>
#include <vector>

#include "engine/memory/BlockPool.h"
#include "game/car/CarEntity.h"
#include "game/entity/SpecificEntityComponentBase.h"

namespace engine {
class GameObject;
class ParticleSystem;
class TrailRenderer;
}  // namespace engine

namespace game {

class OnCarReachNewTypeRoadInnerEventArgs;

// The road effects a car can show; each stands for one effect interface of the vehicle classes,
// except Speed and Mud, which every car has.
enum class CarRoadFx {
    TailSmoke,
    Speed,
    TyreSpark,
    TyreTrail,
    TyreHighway,
    Stone,
    TrainSpark,
    SnowSmoke,
    WaterTravel,
    TyreSmoke,
    GrassSmoke,
    Mud,
};

// Switches the car's road effects with the best type of the road it is on: everything it started is
// stopped, then the set for the road's best type and the car's vehicle class starts.
class CarRoadFxEffectUpdater final
    : public EntityComponentOf<CarRoadFxEffectUpdater, SpecificEntityComponentBase<CarEntity>> {
public:
    // The effects a car of `carType` shows on a road whose best type is `roadBestType`, in the order
    // they start; empty for None.
    static std::span<const CarRoadFx> EffectsFor(CarType roadBestType, CarType carType);

    // Objects of the effects it started and will stop.
    const engine::PooledVector<engine::GameObject*>& CurrentFxs() const { return currentFxs; }

    void OnComponentAttach() override;
    void OnComponentDetach() override;

    // Plays the tyre smoke of a car held in a stop volume, with its children; every vehicle but the
    // big-foot truck (which never stands in one). Not a road effect: a road change leaves it alone.
    void PlayTyreSmokeInObstalceRoadEffect();

private:
    void OnCarReachNewTypeRoad(void* sender, OnCarReachNewTypeRoadInnerEventArgs& e);
    void ApplyRoadEffects(CarType roadBestType);
    void StopAll();
    void Start(CarRoadFx effect);
    void StartParticles(engine::ParticleSystem* fx);
    void StartTrails(const std::vector<engine::TrailRenderer*>& trails);

    engine::PooledVector<engine::GameObject*> currentFxs;
};

}  // namespace game

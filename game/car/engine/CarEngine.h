#pragma once

#include <optional>

#include "game/entity/SpecificEntityComponentBase.h"

namespace game {

class CarEntity;
struct CarSpeedProperty;
class OnCarReachNewTypeRoadInnerEventArgs;
class RoadEntity;

// Pushes the car along the ground towards the target speed of its active speed set, or holds it
// back from above it. The set is the road's (RoadEntity::SpeedSetFor): taken from the road detector's
// current road on attach and from the road of each new-type-road inner event. The player's target is
// raised by the perfect-change bonus, which the player's change system pushes in.
class CarEngine final : public EntityComponentOf<CarEngine, SpecificEntityComponentBase<CarEntity>> {
public:
    bool NeedFixedUpdate() const override { return true; }

    // The active speed set (a road's CarSetting owns it); nullptr when the car had no road.
    const CarSpeedProperty* SpeedProperty() const { return speedProperty; }
    bool IsPause() const { return isPause; }
    void Pause() { isPause = true; }
    void Resume() { isPause = false; }
    // m/s: BaseSpeed for the opponent, BaseSpeed x (1 + bonus) for the player; nothing without a
    // set, or for the player without a bonus (no change system: the engine then only brakes).
    std::optional<float> TargetSpeed() const;
    // The player's bonus; read from the car's race on attach, then pushed by the change system.
    std::optional<float> SpeedUpRate() const { return speedUpRate; }
    void SetSpeedUpRate(std::optional<float> rate) { speedUpRate = rate; }

    void OnComponentAttach() override;
    void OnComponentDetach() override;
    void OnEntityFixedUpdate(float elapseSeconds, float realElapseSeconds) override;

private:
    void OnCarReachNewTypeRoad(void* sender, OnCarReachNewTypeRoadInnerEventArgs& e);
    // This car's set on `road`; nullptr without a road.
    void UseSpeedSetOf(const RoadEntity* road);

    const CarSpeedProperty* speedProperty = nullptr;
    std::optional<float> speedUpRate;
    bool isPause = false;
};

}  // namespace game

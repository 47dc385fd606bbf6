#pragma once

#include <optional>

#include "game/entity/SpecificEntityComponentBase.h"

namespace game {

class CarEntity;
struct CarSpeedProperty;
class OnCarStateChangeFastInnerEventArgs;
class OnCarStateChangeSlowInnerEventArgs;

// Pushes the car along the ground towards the target speed of its active speed set, or holds it
// back from above it. The set is the current road's fast set when the car is of the road's best
// type, else its slow set; the road detector's fast and slow inner events switch it. The player's
// target is raised by the perfect-change bonus of the player's change system.
class CarEngine final : public EntityComponentOf<CarEngine, SpecificEntityComponentBase<CarEntity>> {
public:
    bool NeedFixedUpdate() const override { return true; }

    // The active speed set (a road's CarSetting owns it); nullptr when the car had no road.
    const CarSpeedProperty* SpeedProperty() const { return speedProperty; }
    bool IsPause() const { return isPause; }
    void Pause() { isPause = true; }
    void Resume() { isPause = false; }
    // m/s: BaseSpeed for the opponent, BaseSpeed x (1 + bonus) for the player; nothing without a
    // set, or for the player without a change system (the engine then only brakes).
    std::optional<float> TargetSpeed() const;

    void OnComponentAttach() override;
    void OnComponentDetach() override;
    void OnEntityFixedUpdate(float elapseSeconds, float realElapseSeconds) override;

private:
    void OnCarStateChangeSlow(void* sender, OnCarStateChangeSlowInnerEventArgs& e);
    void OnCarStateChangeFast(void* sender, OnCarStateChangeFastInnerEventArgs& e);
    // The current road's fast or slow set; nullptr without a road or its setting.
    const CarSpeedProperty* RoadSpeedSet(bool fast) const;

    const CarSpeedProperty* speedProperty = nullptr;
    bool isPause = false;
};

}  // namespace game

#pragma once

#include "game/entity/SpecificEntityComponentBase.h"

namespace game {

class CarEntity;

// Ends the race for its car when the car's body volume reaches the finish volume: announces it on
// the event bus, starts the run-out of the car (and of the player's car too when the opponent got
// there first), and removes itself.
class CarFinishLineDetector final
    : public EntityComponentOf<CarFinishLineDetector, SpecificEntityComponentBase<CarEntity>> {
public:
    // Whether the car's body volume overlaps a finish volume now.
    static bool IsCarReachFinishLine(const CarEntity& car);

    void OnEntityUpdate(float elapseSeconds, float realElapseSeconds) override;

private:
    // Drops the race drive (and the water float) and starts the run-out, once.
    static void PlayerStop(CarEntity& car);
    // Drops the road detector and the race drive and starts the run-out.
    static void OpponentStop(CarEntity& car);
};

}  // namespace game

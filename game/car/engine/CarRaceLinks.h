#pragma once

#include <optional>

#include "game/core/CarType.h"

namespace game {

class CarEntity;

// How the car components reach the systems of the race around them: the player's and the
// opponent's change systems, the novice guide and the race camera. Each link is one function
// pointer whose default asks the game's own system and answers "absent" when it is not registered
// (the guide and the camera links do nothing until those exist); tests and tools may repoint a
// link. Reset to the defaults by engine::ResetGlobalState().
class CarRaceLinks {
public:
    struct Table {
        // The player's perfect-change bonus: the engine's target is BaseSpeed x (1 + this).
        std::optional<float> (*playerPerfectChangeCarSpeedUpTotalRate)();
        // Seconds since the player's car last reached a road of a new best type; 0 when absent.
        float (*playerChangeCarTime)();
        // The active car of each side; nullptr when absent.
        CarEntity* (*playerCurrentCar)();
        CarEntity* (*opponentCurrentCar)();
        // Tells the novice guide that the player's car entered a road of a new best type.
        void (*playerCarMoveInNewRoad)(CarType roadBestCarType);
        // Calms the race camera's shake when the race is over.
        void (*resetRaceCameraNoise)();
    };

    // Nothing when the player has no change system.
    static std::optional<float> PlayerPerfectChangeCarSpeedUpTotalRate() {
        return Current().playerPerfectChangeCarSpeedUpTotalRate();
    }
    static float PlayerChangeCarTime() { return Current().playerChangeCarTime(); }
    static CarEntity* PlayerCurrentCar() { return Current().playerCurrentCar(); }
    static CarEntity* OpponentCurrentCar() { return Current().opponentCurrentCar(); }
    static void PlayerCarMoveInNewRoad(CarType roadBestCarType) { Current().playerCarMoveInNewRoad(roadBestCarType); }
    static void ResetRaceCameraNoise() { Current().resetRaceCameraNoise(); }

    static const Table& Defaults();
    // The links in use.
    static Table& Current();
    static void Reset() { Current() = Defaults(); }
};

}  // namespace game

#pragma once

#include <map>
#include <optional>

#include "game/core/CarType.h"
#include "game/level/CarTypeSet.h"

namespace game {

class CarEntity;

// The perfect-change hint form as the player's change system sees it. The form itself is UI; a
// headless run has none.
class IPerfectChangeCarHint {
public:
    virtual void SetChangeCarHintImagePosition(bool isPerfect, int index) = 0;
    virtual void ChangeCarHintHide() = 0;

protected:
    ~IPerfectChangeCarHint() = default;
};

// The novice guide as the player's road detector sees it.
class INoviceGuide {
public:
    // The player's car entered a road of a new best type.
    virtual void PlayerCarMoveInNewRoad(CarType roadBestCarType) = 0;

protected:
    ~INoviceGuide() = default;
};

// The race camera as the change systems and the finish line see it.
class IRaceCamera {
public:
    // Points the camera at the player's current car (after a change).
    virtual void UpdateRaceCameraTarget() = 0;
    // Calms the camera's shake when the race is over.
    virtual void ResetRaceCameraNoise() = 0;

protected:
    ~IRaceCamera() = default;
};

// The opponent's change system as a smart opponent's car sees it.
class IOpponentCarChange {
public:
    // Changes the opponent's current car to the best type of the road under it.
    virtual void NpcChangeBestCar(CarEntity* carEntity) = 0;

protected:
    ~IOpponentCarChange() = default;
};

// What the cars, their components and the change systems know of the race they are in. The level
// build makes one per level (LevelCarSystem holds it) and gives it to every car it loads, to the
// player's marker and to both change systems, which keep their sides in it; the hint form, the
// guide, the camera and the opponent's change system set themselves while they exist. A null part
// is absent.
struct RaceContext {
    using CarMap = std::map<CarType, CarEntity*>;

    // The level's cars of each side by vehicle type, loaded before the race.
    CarMap playerCars;
    CarMap opponentCars;
    // The vehicle types of the level road's middle segments (its LevelCarTypeSet), copied before the
    // cars load; empty outside a level.
    CarTypeSet levelCarTypes;
    // Each side's active car, kept by its change system.
    CarEntity* playerCar = nullptr;
    CarEntity* opponentCar = nullptr;
    // The player's perfect-change bonus: the player's engine targets BaseSpeed x (1 + this). Nothing
    // while the player has no change system. A new engine reads it on attach; the change system
    // pushes every new value into the active car's engine.
    std::optional<float> playerSpeedUpRate;
    // Seconds since the player's car last reached a road of a new best type.
    float playerChangeCarTime = 0.0f;
    // True exactly while the race runs (set and cleared by the flow's racing node): the opponent
    // changes vehicle only then.
    bool racing = false;
    IPerfectChangeCarHint* perfectChangeCarHint = nullptr;  // while the hint form is open
    INoviceGuide* noviceGuide = nullptr;
    IRaceCamera* raceCamera = nullptr;
    IOpponentCarChange* opponentCarChange = nullptr;  // while the opponent's change system is enabled
};

}  // namespace game

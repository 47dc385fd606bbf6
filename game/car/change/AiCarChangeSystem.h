#pragma once

#include "game/car/change/CarChangeRules.h"
#include "game/car/change/CarChangeSystem.h"

namespace game {

// The opponent's side. It drives like the player's car; its only decisions are vehicle changes,
// without randomness: while it is not far ahead of the player it is smart and takes the best vehicle
// of its segment at once; once it leads by the level's reference distance it turns stupid and
// changes only after it has driven the level's stupid-opponent distance into each segment.
class AiCarChangeSystem final : public SystemOf<AiCarChangeSystem, CarChangeSystem>, public IOpponentCarChange {
public:
    // The level's race (LevelCarSystem::Race()); without one the side has no cars.
    explicit AiCarChangeSystem(std::shared_ptr<RaceContext> race);

    AiBehaviourType CurrentBehaviourType() const { return currentBehaviourType; }

    const LoadedCars& GetLoadedCars() const override;
    CarType GetFirstCarType() const override;
    // The start segment's NpcInitTransform.
    engine::Vector3 GetFirstCarSpawnPosition() const override;
    void AddChangedCarComponents(CarEntity* car) override;

    // Changes the opponent's current car to the best type of the road under it, when it has a road
    // detector with a road. The argument is not read: the current car is always the one looked at.
    void NpcChangeBestCar(CarEntity* carEntity) override;

protected:
    // Places the first car and answers SmartNpc's requests (the race's opponentCarChange).
    void OnEnable() override;
    void OnDisable() override;
    // Only while racing: re-evaluates the mode every update, then acts on it.
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;

private:
    AiBehaviourType currentBehaviourType = AiBehaviourType::Smart;
};

}  // namespace game

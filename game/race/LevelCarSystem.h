#pragma once

#include <map>
#include <memory>

#include "engine/tasks/Task.h"
#include "game/car/RaceContext.h"
#include "game/core/CarType.h"
#include "game/core/SystemBase.h"

namespace game {

class CarEntity;
class CarIndicatorEntity;

// The level's cars: one player car and one opponent car per vehicle type of the road's middle
// segments, shown when the level loads and kept inactive until a change system activates one, and
// the marker over the player's car. Removed with the level, which hides them all. It makes the
// level's race context and hands it to every car and to the marker; the change systems are given it
// by the level build.
class LevelCarSystem final : public SystemOf<LevelCarSystem> {
public:
    using CarMap = RaceContext::CarMap;

    LevelCarSystem();

    // Copies the level road system's LevelCarTypeSet into the race. For each of its types, in its
    // order, and each car table
    // row of that type name, in table order: shows "Car/" + PlayerLoadCar, then "Car/" + NpcLoadCar
    // (group "Car"), one at a time, deactivating each at once; then the marker
    // "CarIndicator/" + GameSetting.IndicatorProperty.CarIndicator (group "CarIndicator") with its
    // PlayerCarIndicatorBehaviour. A type without a table row gets no car.
    engine::Task<void> LoadAsync();

    const CarMap& LoadedPlayerCars() const { return race->playerCars; }
    const CarMap& LoadedAiCars() const { return race->opponentCars; }
    CarIndicatorEntity* CarIndicator() const { return carIndicator; }
    // The level's race; shared with the change systems, which may outlive this system by a frame.
    const std::shared_ptr<RaceContext>& Race() const { return race; }

protected:
    // Hides the marker, then the player's cars, then the opponent's, and forgets them.
    void OnDisable() override;

private:
    std::shared_ptr<RaceContext> race;
    CarIndicatorEntity* carIndicator = nullptr;
};

}  // namespace game

#pragma once

#include <vector>

#include "game/core/CarType.h"

namespace game {

class CarEntity;

// One component the assembly attaches: its ID and how to attach a fresh one to a car.
struct CarComponentStep {
    int componentId = 0;
    void (*attach)(CarEntity& car) = nullptr;
};

namespace GameUtility {

// The components that let a car stand on the road before the race, in attach order.
std::vector<CarComponentStep> CarReadyComponentSteps(const CarEntity& carEntity, bool isPlayer);
// The components that make a car race, in attach order (the start hold is removed after them). The
// level's car types are read from the car's race (none without one).
std::vector<CarComponentStep> CarGameStartComponentSteps(const CarEntity& carEntity);

// Attaches the ready set; for the first car of each side after the level loads and after changes.
void AddCarReadyComponents(CarEntity* carEntity, bool isPlayer);
// Attaches the race set and releases the start hold (CarFixedAtStart); at race start and after
// changes.
void AddCarGameStartComponents(CarEntity* carEntity);
// The ready set for the player's side, then the race set.
void AddPlayerCarComponentsWhenCarChange(CarEntity* playerCar);
// The ready set for the opponent's side, then the race set.
void AddAiCarComponentsWhenCarChange(CarEntity* npcCar);

}  // namespace GameUtility

}  // namespace game

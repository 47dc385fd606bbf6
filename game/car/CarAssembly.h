#pragma once

#include <array>
#include <cstddef>

#include "game/core/CarType.h"

namespace game {

class CarEntity;

// One component the assembly attaches: its ID and how to attach a fresh one to a car.
struct CarComponentStep {
    int componentId = 0;
    void (*attach)(CarEntity& car) = nullptr;
};

// A car's steps in attach order, kept in place: a vehicle change lists them without allocating.
class CarComponentSteps {
public:
    static constexpr std::size_t kCapacity = 24;

    void push_back(const CarComponentStep& step);
    const CarComponentStep* begin() const { return steps.data(); }
    const CarComponentStep* end() const { return steps.data() + count; }
    std::size_t size() const { return count; }
    bool empty() const { return count == 0; }
    const CarComponentStep& operator[](std::size_t i) const { return steps[i]; }

private:
    std::array<CarComponentStep, kCapacity> steps{};
    std::size_t count = 0;
};

namespace GameUtility {

// The components that let a car stand on the road before the race, in attach order.
CarComponentSteps CarReadyComponentSteps(const CarEntity& carEntity, bool isPlayer);
// The components that make a car race, in attach order (the start hold is removed after them). The
// level's car types are read from the car's race (none without one).
CarComponentSteps CarGameStartComponentSteps(const CarEntity& carEntity);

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

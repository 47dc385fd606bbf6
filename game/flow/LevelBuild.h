#pragma once

#include "engine/tasks/Task.h"

namespace game::GameUtility {

// Turns the loaded level setting and scene into a playable race, each step awaited before the
// next: the road, the level's cars, the player's and the opponent's change systems (placing the
// first cars), the ready components of both first cars, the race camera; then the race forms
// (coins, touch area, change hints) and one more level load counted. A step that fails ends the
// task with its error and the level is not counted.
engine::Task<void> LoadLevelContentAsync();

// The race part alone, up to the camera: what a race needs without any form.
engine::Task<void> LoadLevelRaceAsync();

// Its first steps: the road, the cars, both change systems and the first cars' ready components.
engine::Task<void> LoadLevelCarsAsync();

}  // namespace game::GameUtility

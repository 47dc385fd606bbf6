#pragma once

namespace game {

// Tick priorities of game systems; lower values tick first.
struct SystemPriority {
    static constexpr int MotorcycleRespawnSystem = 0;
    static constexpr int Common = 1;  // every system of the game
};

}  // namespace game

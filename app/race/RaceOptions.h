#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace app::race {

// How the bot plays: in the race it only ever taps vehicle buttons, at their places on the screen.
enum class Autoplay {
    Perfect,  // the road's best type, shortly after each new terrain begins
    Wrong,    // a type that is not the road's best whenever the car is of the right one
    Idle,     // never taps
};

// "perfect", "wrong", "idle"; nothing for any other text.
std::optional<Autoplay> ParseAutoplay(std::string_view text);
std::string_view AutoplayName(Autoplay autoplay);

// One headless race: the level, how it is played, and where its inputs and outputs live.
struct RaceOptions {
    int level = 1;  // content level: "Setting/LevelSettings/<level>.asset"
    Autoplay autoplay = Autoplay::Perfect;
    std::uint32_t seed = 1;
    std::string contentDir;            // content root holding Assets/Game; empty: the engine's default
    std::string dataDir;               // persistent data (save, analytics); empty: a fresh temporary folder
    std::string logFile;               // the game's log also goes here; empty: console only
    bool editor = false;               // development mode: plain save file, editor resource mode
    double frameSeconds = 1.0 / 60.0;  // fixed frame time
    float reactionSeconds = 0.25f;     // s the autopilot takes to tap after a new terrain begins
    float maxRaceSeconds = 600.0f;     // game seconds after which a race without a finish is given up
    int maxLoadFrames = 6000;          // frames the start-up and level build may take
};

}  // namespace app::race

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

// Options of the `racer` executable. Unknown options and bad values are errors, not silently ignored.
struct CommandLine {
    bool help = false;
    bool headless = false;
    bool editor = false;
    int64_t frames = 0;  // 0: run until the game quits
    std::optional<uint32_t> seed;
    std::string dataDir;
    std::string contentDir;
    std::string logFile;
    std::string consoleAction;  // a debug-console action run after start-up, then the game quits
    // One race of this content level through the game's flow, once through its evaluation
    // (development, tools and tests).
    std::optional<int> race;
    int levels = 0;          // races before the game stops; 0: until it quits
    std::string autoplay;    // perfect | wrong | idle: the bot plays; empty: a person (a headless race: perfect)
    std::string reportFile;  // one JSON line per race appended here
    // s the autopilot takes to change after entering a segment; none: the race's default
    std::optional<float> reactionSeconds;
    // The window (a display is needed): its size, and a picture of the race instead of play.
    int windowWidth = 540;
    int windowHeight = 960;
    std::string screenshotFile;  // PNG written of the frame at screenshotAt seconds of race time
    double screenshotAt = 0.0;

    static CommandLine Parse(const std::vector<std::string>& args);
    static std::string HelpText();
};

}  // namespace app

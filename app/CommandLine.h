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

    static CommandLine Parse(const std::vector<std::string>& args);
    static std::string HelpText();
};

}  // namespace app

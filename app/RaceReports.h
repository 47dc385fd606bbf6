#pragma once

#include <cstddef>
#include <string>
#include <utility>

namespace app {

struct CommandLine;

namespace session {
class GameSession;
}

// Prints the races a session finished, one JSON line each, and appends them to the report file.
class RaceReports {
public:
    explicit RaceReports(std::string file) : file(std::move(file)) {}

    // The races finished since the last call; false when the report could not take them.
    bool Write(const session::GameSession& game);
    // A race of one level that could not run or end still says so, as an error row.
    void WriteUnfinished(const session::GameSession& game, const CommandLine& options);

private:
    std::string file;
    std::size_t printed = 0;
};

}  // namespace app

/*
 * Prints each finished race as a JSON line and appends it to the report file if one is named; a
 * one-race run that finished none gets an error row instead.
 */
#include "app/RaceReports.h"

#include <cstdio>

#include "app/CommandLine.h"
#include "app/race/RaceResult.h"
#include "app/session/GameSession.h"
#include "app/session/RaceRecorder.h"

namespace app {

bool RaceReports::Write(const session::GameSession& game) {
    bool written = true;
    // printed moves on even when the append fails, so a race is reported once and not tried again.
    for (; printed < game.Races().size(); ++printed) {
        const race::RaceResult& result = game.Races()[printed];
        std::printf("%s\n", result.ToJsonLine().c_str());
        std::fflush(stdout);
        if (!file.empty() && !race::AppendRaceReport(file, result)) {
            std::fprintf(stderr, "racer: cannot write the report to %s\n", file.c_str());
            written = false;
        }
    }
    return written;
}

void RaceReports::WriteUnfinished(const session::GameSession& game, const CommandLine& options) {
    if (!options.race || !game.Races().empty()) {
        return;
    }
    // Starts from what the recorder holds so far; the level is then taken from the options.
    race::RaceResult failed = game.Recorder().Current();
    failed.level = *options.race;
    failed.autoplay = options.autoplay.empty() ? "perfect" : options.autoplay;
    failed.seed = options.seed.value_or(1);
    failed.winner = "None";
    failed.error = game.Error().empty() ? "the race did not end" : game.Error();
    std::printf("%s\n", failed.ToJsonLine().c_str());
    std::fflush(stdout);
    if (!file.empty()) {
        race::AppendRaceReport(file, failed);
    }
}

}  // namespace app

#pragma once

#include <string>

namespace app::race {

// The outcome of one headless race.
struct RaceResult {
    int level = 0;
    std::string autoplay;
    unsigned seed = 0;
    bool finished = false;          // a car reached the finish before the time limit
    bool win = false;               // the player's car was first (both in the same frame count as a win)
    std::string winner;             // "Player", "Npc", "Both" (same update) or "None" when nobody finished
    float raceSeconds = 0.0f;       // s from the start to the first car at the finish (the level timer)
    int changes = 0;                // the autopilot's change requests
    int perfectChanges = 0;         // of them judged perfect
    float playerFinalSpeed = 0.0f;  // m/s of each side's car when it last raced (before its run-out)
    float npcFinalSpeed = 0.0f;
    float playerBonusRate = 0.0f;  // the player's perfect-change bonus at the end
    // The player's lead when the first car reached the finish (negative when behind): metres between
    // the cars, and seconds since the leader was where the other car then was.
    float marginMetres = 0.0f;
    float marginSeconds = 0.0f;
    long long frames = 0;  // frames of the race itself
    std::string error;     // why the race could not be run or end; empty when it did
    int loggedErrors = 0;  // errors and exceptions written to the engine console
    std::string firstLoggedError;

    // "Win", "Lose", "Error" when the race could not be run or end (a failure is no result), or
    // "Unfinished" when it was left before any car reached the finish (a window closed mid-race).
    const char* Result() const { return !error.empty() ? "Error" : !finished ? "Unfinished" : win ? "Win" : "Lose"; }
    // One JSON object on one line: {"level": 3, "result": "Win", "raceSeconds": 41.2, ...}.
    std::string ToJsonLine() const;
};

// Appends the result's JSON line to `file` (created when missing). False when it cannot be written.
bool AppendRaceReport(const std::string& file, const RaceResult& result);

}  // namespace app::race

#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace balance {

// One race of the sweep: a level at one reaction delay of the perfect autopilot.
struct RaceJob {
    int level = 0;
    double delay = 0.0;  // s
    std::string delayText;
};

// What the race runner reported for one race.
struct RaceRow {
    RaceJob job;
    bool win = false;
    double raceSeconds = 0.0;
    double marginSeconds = 0.0;  // the player's lead at the finish, negative when behind
    double marginMetres = 0.0;
    int changes = 0;
    int perfectChanges = 0;
    double finalBonus = 0.0;  // the player's perfect-change bonus rate at the end
    std::string error;        // why the race gave no row; empty when it did
};

struct SweepOptions {
    std::filesystem::path racer;    // the racer executable
    std::string contentDir;         // passed on as --content; empty: the racer's default
    std::filesystem::path workDir;  // scratch folder for the races' reports, removed afterwards
    std::uint32_t seed = 1;
    int jobs = 1;  // races at once, each pinned to its own processor
};

struct SweepCost {
    double wallSeconds = 0.0;
    double cpuSeconds = 0.0;  // user and system time of all races
};

// The processors this process may run on.
std::vector<int> AllowedProcessors();

// Races every job in its own `racer` process, `options.jobs` at a time (the race code keeps
// process-wide state, so races never share a process). The rows come back in job order.
std::vector<RaceRow> RunSweep(const std::vector<RaceJob>& jobs, const SweepOptions& options, SweepCost& cost);

}  // namespace balance

#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tools/racer-balance/RaceSweep.h"

namespace balance {

// How much one level forgives: the longest reaction delay of the sweep that wins, with every shorter
// delay of the sweep winning too.
struct LevelBalance {
    int level = 0;
    std::optional<std::string> longestWin;  // the delay as raced; none when even the shortest loses
    std::optional<std::string> firstLoss;   // the next delay of the sweep, which loses
    bool winsAgainLater = false;            // a delay past the first loss wins again
    double raceSecondsAtShortest = 0.0;     // the race at the sweep's shortest delay
};

// `rows` hold `delays` rows per level, in level order and delay order within a level.
std::vector<LevelBalance> Summarize(const std::vector<RaceRow>& rows, std::size_t delays);

struct ReportFiles {
    std::filesystem::path races;    // every race
    std::filesystem::path levels;   // one line per level
    std::filesystem::path margins;  // margin against level, one column per charted delay
    std::filesystem::path script;   // the gnuplot script
    std::filesystem::path picture;
};
ReportFiles FilesIn(const std::filesystem::path& dir);

// The delays whose margins the picture shows: a few spread over the sweep, the shortest and the
// longest among them.
std::vector<std::size_t> ChartedDelays(std::size_t delays);

void WriteRaces(const std::filesystem::path& file, const std::vector<RaceRow>& rows);
void WriteLevels(const std::filesystem::path& file, const std::vector<LevelBalance>& levels);
void WriteMargins(const std::filesystem::path& file, const std::vector<RaceRow>& rows, std::size_t delays);

struct PlotOptions {
    std::string caption;  // above both charts
    double topDelay = 1;  // s, top of the delay chart
    double floor = 0;     // s, a dashed line on the delay chart; 0 for none
    int lastLevel = 1;
};
// Writes the gnuplot script and runs gnuplot in `dir`; the script names its files relative to it,
// so no path ever becomes gnuplot text. False, with the reason in `error`, when gnuplot failed.
bool Plot(const std::filesystem::path& dir, const PlotOptions& options, std::string& error);

}  // namespace balance

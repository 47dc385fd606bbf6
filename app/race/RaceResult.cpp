/*
 * Writes a race result as one JSON line and appends it to a report file, so results of successive
 * races collect one per line.
 */
#include "app/race/RaceResult.h"

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>

namespace app::race {

namespace {

// Two decimals keep the line short; the values are exact enough for a report.
double Rounded(float value) {
    // 41.237 becomes 4123.7, then 4124, then 41.24; halves round away from zero.
    return std::round(static_cast<double>(value) * 100.0) / 100.0;
}

}  // namespace

std::string RaceResult::ToJsonLine() const {
    // The ordered variant keeps the keys in the order they are added here.
    nlohmann::ordered_json line;
    line["level"] = level;
    line["result"] = Result();
    line["raceSeconds"] = Rounded(raceSeconds);
    line["changes"] = changes;
    line["perfectChanges"] = perfectChanges;
    line["winner"] = winner;
    line["playerFinalSpeed"] = Rounded(playerFinalSpeed);
    line["npcFinalSpeed"] = Rounded(npcFinalSpeed);
    line["playerBonusRate"] = Rounded(playerBonusRate);
    line["marginMetres"] = Rounded(marginMetres);
    line["marginSeconds"] = Rounded(marginSeconds);
    line["autoplay"] = autoplay;
    line["seed"] = seed;
    line["frames"] = frames;
    line["finished"] = finished;
    line["loggedErrors"] = loggedErrors;
    // Both error texts appear only when there is one, so a reader must allow for missing keys.
    if (!firstLoggedError.empty()) {
        line["firstLoggedError"] = firstLoggedError;
    }
    if (!error.empty()) {
        line["error"] = error;
    }
    return line.dump();
}

bool AppendRaceReport(const std::string& file, const RaceResult& result) {
    std::ofstream out(file, std::ios::app | std::ios::binary);
    if (!out) {
        return false;
    }
    out << result.ToJsonLine() << '\n';
    // Flushed before answering, because a write error in the stream's destructor would go unseen.
    return static_cast<bool>(out.flush());
}

}  // namespace app::race

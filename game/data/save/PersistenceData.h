#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// The player's whole progress, as saved. The JSON member names are the field names, except
// `qualityLevel`, saved as "QualityLevel".
struct PersistenceData {
    static constexpr std::int32_t SaveFileVersion = 1;

    std::int32_t dataVersion = -1;           // set to SaveFileVersion on every write
    std::int32_t variantVersion = 0;         // game-variant configuration version that chose variantName
    std::string variantName = "Default";     // game variant assigned to this player
    std::uint32_t totalGameTime = 0;         // whole seconds of play over all runs
    std::uint32_t gameLaunchTimes = 0;       // launches
    double firstLaunchGameUtcTimestamp = 0;  // whole seconds since 1970-01-01 UTC
    double lastLeaveGameUtcTime = -1;        // same unit; -1 until the game first loses focus
    std::int32_t qualityLevel = 0;           // index into the quality settings' levels
    bool isMute = false;
    std::int32_t level = 1;         // level table id to play next; wraps after the last level
    std::int32_t currentLevel = 1;  // levels reached; only grows
    std::int32_t loadLevelTimes = 0;
    std::int32_t coin = 0;                           // never below 0
    std::map<std::int32_t, std::int32_t> carLevels;  // car table id -> upgrade level; absent means 1

    bool operator==(const PersistenceData&) const = default;
};

// Indented JSON with the members in field order.
std::string SerializePersistenceData(const PersistenceData& data);

// Members in any order; unknown members ignored; absent (or null) members keep their defaults.
// Returns nothing when the text is not JSON, is JSON null, is not an object, or a member has the
// wrong kind or range; `why`, when given, then says which.
std::optional<PersistenceData> ParsePersistenceData(std::string_view json, std::string* why = nullptr);

// Values a save can hold but the game cannot play (level 0, negative coins...) set back to the
// nearest playable one, field by field; one line per change is added to `changes`.
void ClampPersistenceData(PersistenceData& data, std::vector<std::string>& changes);

}  // namespace game

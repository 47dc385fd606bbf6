/*
 * Turns the player's record into checksummed JSON text and back, and raises values too low to
 * play. Parsing passes through gates in order: valid JSON, an object, at least one known member, a
 * matching checksum, then each member's kind and range. The member readers throw BadMember, which
 * ParsePersistenceData catches and turns into a refusal, so a caller gets a whole record or none.
 * Clamping is a separate step: a level of 0 parses, and ClampPersistenceData then corrects it.
 * Writer and checker share the exact layout of the text's end and have to change together.
 */
#include "game/data/save/PersistenceData.h"

#include <fmt/format.h>

#include <algorithm>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>

namespace game {
namespace {

using Json = nlohmann::ordered_json;

// The member that does not fit; its name goes into the reason a save is refused with.
struct BadMember {
    std::string key;
};

constexpr const char* kChecksumName = "checksum";
// Joined on by hand, so it has to match the two-space indentation of the dump byte for byte;
// ChecksumHolds looks for this same text.
constexpr std::string_view kChecksumMember = ",\n  \"checksum\": \"";
// Finding any one of these is enough to recognise a record. The checksum is left out, so an object
// holding nothing else is refused. A new field needs its name here as well as in the serializer
// and the parser.
constexpr const char* kMembers[] = {"dataVersion",
                                    "variantVersion",
                                    "variantName",
                                    "totalGameTime",
                                    "gameLaunchTimes",
                                    "firstLaunchGameUtcTimestamp",
                                    "lastLeaveGameUtcTime",
                                    "QualityLevel",
                                    "isMute",
                                    "level",
                                    "currentLevel",
                                    "loadLevelTimes",
                                    "coin",
                                    "carLevels"};

// Refuses what does not fit instead of truncating it: 4294967296 fails for both 32-bit types, -1
// fails for an unsigned field, and 3.0 fails because JSON holds it as a floating-point number.
template <class Int>
Int ToInteger(const Json& value, const char* key) {
    // Tested first because is_number_integer is also true for unsigned values, and one above the
    // int64 range would be misread in the second branch.
    if (value.is_number_unsigned()) {
        const auto v = value.get<std::uint64_t>();
        if (v <= std::uint64_t(std::numeric_limits<Int>::max())) {
            return static_cast<Int>(v);
        }
    } else if (value.is_number_integer()) {
        const auto v = value.get<std::int64_t>();
        if (v >= std::int64_t(std::numeric_limits<Int>::min()) && v <= std::int64_t(std::numeric_limits<Int>::max())) {
            return static_cast<Int>(v);
        }
    }
    throw BadMember{key};
}

// Each reader leaves `field` alone when the member is absent or null.
template <class Int>
void ReadInteger(const Json& object, const char* key, Int& field) {
    const auto found = object.find(key);
    if (found != object.end() && !found->is_null()) {
        field = ToInteger<Int>(*found, key);
    }
}

void ReadDouble(const Json& object, const char* key, double& field) {
    const auto found = object.find(key);
    if (found == object.end() || found->is_null()) {
        return;
    }
    // Accepts integers too, so a timestamp written as 0 is as good as 0.0.
    if (!found->is_number()) {
        throw BadMember{key};
    }
    field = found->get<double>();
}

void ReadBool(const Json& object, const char* key, bool& field) {
    const auto found = object.find(key);
    if (found == object.end() || found->is_null()) {
        return;
    }
    if (!found->is_boolean()) {
        throw BadMember{key};
    }
    field = found->get<bool>();
}

void ReadString(const Json& object, const char* key, std::string& field) {
    const auto found = object.find(key);
    if (found == object.end() || found->is_null()) {
        return;
    }
    if (!found->is_string()) {
        throw BadMember{key};
    }
    field = found->get<std::string>();
}

// JSON object keys are text, so car ids have to be converted back. Empty or non-numeric text and
// values beyond long long make stoll throw, which becomes a BadMember like the other failures.
std::int32_t ParseCarId(const std::string& key) {
    std::size_t used = 0;
    long long id = 0;
    try {
        id = std::stoll(key, &used, 10);
    } catch (const std::exception&) {
        throw BadMember{"carLevels"};
    }
    // stoll stops at the first character it cannot use: "12abc" gives 12 with `used` 2 against a
    // size of 5, and is refused.
    if (used != key.size() || id < std::numeric_limits<std::int32_t>::min() ||
        id > std::numeric_limits<std::int32_t>::max()) {
        throw BadMember{"carLevels"};
    }
    return static_cast<std::int32_t>(id);
}

void ReadCarLevels(const Json& object, std::map<std::int32_t, std::int32_t>& field) {
    const auto found = object.find("carLevels");
    if (found == object.end() || found->is_null()) {
        return;
    }
    if (!found->is_object()) {
        throw BadMember{"carLevels"};
    }
    for (const auto& [key, value] : found->items()) {
        // A bad id and a bad level are both reported as "carLevels", so the reason names the
        // member and not the entry.
        field[ParseCarId(key)] = ToInteger<std::int32_t>(value, "carLevels");
    }
}

// FNV-1a over the record's text: any one changed byte changes it.
std::string ChecksumOf(std::string_view text) {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (const char c : text) {
        // The cast matters where char is signed: a byte such as 0xC3 would otherwise extend to a
        // negative value, flip the upper bits and give another hash than on other platforms.
        hash = (hash ^ static_cast<std::uint8_t>(c)) * 0x100000001b3ull;
    }
    // Padded with zeros to a fixed 16 digits, the width ChecksumHolds cuts off.
    return fmt::format("{:016x}", hash);
}

// A record carrying a checksum must match it; one without (written before checksums) is taken.
bool ChecksumHolds(std::string_view text, const Json& json) {
    if (!json.contains(kChecksumName)) {
        return true;
    }
    constexpr std::size_t digits = 16;
    constexpr std::string_view end = "\"\n}";
    // The tail is 17 characters of member text, 16 digits and 3 closing characters, 36 in all; the
    // hash covers everything before it.
    const std::size_t tail = kChecksumMember.size() + digits + end.size();
    if (text.size() < tail || !text.ends_with(end) ||
        text.substr(text.size() - tail, kChecksumMember.size()) != kChecksumMember) {
        return false;
    }
    const std::string_view body = text.substr(0, text.size() - tail);
    return text.substr(text.size() - digits - end.size(), digits) == ChecksumOf(body);
}

}  // namespace

std::string SerializePersistenceData(const PersistenceData& data) {
    // Ids become text because JSON keys must be strings. Members keep their insertion order, so
    // equal records give equal text and equal checksums.
    Json carLevels = Json::object();
    for (const auto& [carId, level] : data.carLevels) {
        carLevels[std::to_string(carId)] = level;
    }
    const Json json{
        {"dataVersion", data.dataVersion},
        {"variantVersion", data.variantVersion},
        {"variantName", data.variantName},
        {"totalGameTime", data.totalGameTime},
        {"gameLaunchTimes", data.gameLaunchTimes},
        {"firstLaunchGameUtcTimestamp", data.firstLaunchGameUtcTimestamp},
        {"lastLeaveGameUtcTime", data.lastLeaveGameUtcTime},
        {"QualityLevel", data.qualityLevel},
        {"isMute", data.isMute},
        {"level", data.level},
        {"currentLevel", data.currentLevel},
        {"loadLevelTimes", data.loadLevelTimes},
        {"coin", data.coin},
        {"carLevels", std::move(carLevels)},
    };
    // Invalid UTF-8 in a text (a variant name from a bad configuration) is replaced, never thrown.
    const std::string text = json.dump(2, ' ', false, Json::error_handler_t::replace);
    // The checksum goes last, over everything before it, so a reader can cut it off as written.
    const std::string body = text.substr(0, text.size() - 2);
    // `body` is the dump without its final newline and brace, which are put back here after the
    // checksum.
    return body + std::string(kChecksumMember) + ChecksumOf(body) + "\"\n}";
}

std::optional<PersistenceData> ParsePersistenceData(std::string_view text, std::string* why) {
    // Lets each gate return in one statement and allows a null `why`, which is left untouched on
    // success.
    auto refuse = [why](std::string reason) -> std::optional<PersistenceData> {
        if (why) {
            *why = std::move(reason);
        }
        return std::nullopt;
    };
    // The last argument turns exceptions off, so bad text comes back as a discarded value.
    const Json json = Json::parse(text.begin(), text.end(), nullptr, false);
    if (json.is_discarded()) {
        return refuse("is not JSON (truncated, garbled or scrambled for another device)");
    }
    if (!json.is_object()) {
        return refuse("is not a save record (JSON " + std::string(json.type_name()) + ")");
    }
    // Without this, "{}" or some unrelated JSON object would pass as a record made entirely of
    // defaults.
    if (std::none_of(std::begin(kMembers), std::end(kMembers), [&](const char* key) { return json.contains(key); })) {
        return refuse("holds none of a save record's members");
    }
    if (!ChecksumHolds(text, json)) {
        return refuse("does not match its checksum (changed after it was written)");
    }
    // Starts from the defaults, which absent members keep. A reader that throws halfway leaves
    // only this local copy part-filled, and it is dropped.
    PersistenceData data;
    try {
        ReadInteger(json, "dataVersion", data.dataVersion);
        ReadInteger(json, "variantVersion", data.variantVersion);
        ReadString(json, "variantName", data.variantName);
        ReadInteger(json, "totalGameTime", data.totalGameTime);
        ReadInteger(json, "gameLaunchTimes", data.gameLaunchTimes);
        ReadDouble(json, "firstLaunchGameUtcTimestamp", data.firstLaunchGameUtcTimestamp);
        ReadDouble(json, "lastLeaveGameUtcTime", data.lastLeaveGameUtcTime);
        ReadInteger(json, "QualityLevel", data.qualityLevel);
        ReadBool(json, "isMute", data.isMute);
        ReadInteger(json, "level", data.level);
        ReadInteger(json, "currentLevel", data.currentLevel);
        ReadInteger(json, "loadLevelTimes", data.loadLevelTimes);
        ReadInteger(json, "coin", data.coin);
        ReadCarLevels(json, data.carLevels);
    } catch (const BadMember& bad) {
        return refuse("has the member \"" + bad.key + "\" of the wrong kind or range");
    }
    return data;
}

namespace {

template <class Int>
void AtLeast(Int& field, Int least, const char* key, std::vector<std::string>& changes) {
    if (field < least) {
        // Recorded before the assignment, while the old value is still there: a level of 0 gives
        // "level 0 set to 1".
        changes.push_back(std::string(key) + " " + std::to_string(field) + " set to " + std::to_string(least));
        field = least;
    }
}

}  // namespace

// Sets lower bounds only. Upper ones depend on the loaded level table and quality settings, which
// GameDataSystem::ClampToContent checks later.
void ClampPersistenceData(PersistenceData& data, std::vector<std::string>& changes) {
    AtLeast(data.level, 1, "level", changes);
    AtLeast(data.currentLevel, 1, "currentLevel", changes);
    AtLeast(data.loadLevelTimes, 0, "loadLevelTimes", changes);
    AtLeast(data.coin, 0, "coin", changes);
    AtLeast(data.qualityLevel, 0, "QualityLevel", changes);
    for (auto& [carId, level] : data.carLevels) {
        // Names the car in the message, as in "carLevels.7 0 set to 1".
        const std::string key = "carLevels." + std::to_string(carId);
        AtLeast(level, 1, key.c_str(), changes);
    }
}

}  // namespace game

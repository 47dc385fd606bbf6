#include "game/data/save/PersistenceData.h"

#include <limits>
#include <nlohmann/json.hpp>

namespace game {
namespace {

using Json = nlohmann::ordered_json;

struct BadMember {};

template <class Int>
Int ToInteger(const Json& value) {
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
    throw BadMember{};
}

// Each reader leaves `field` alone when the member is absent or null.
template <class Int>
void ReadInteger(const Json& object, const char* key, Int& field) {
    const auto found = object.find(key);
    if (found != object.end() && !found->is_null()) {
        field = ToInteger<Int>(*found);
    }
}

void ReadDouble(const Json& object, const char* key, double& field) {
    const auto found = object.find(key);
    if (found == object.end() || found->is_null()) {
        return;
    }
    if (!found->is_number()) {
        throw BadMember{};
    }
    field = found->get<double>();
}

void ReadBool(const Json& object, const char* key, bool& field) {
    const auto found = object.find(key);
    if (found == object.end() || found->is_null()) {
        return;
    }
    if (!found->is_boolean()) {
        throw BadMember{};
    }
    field = found->get<bool>();
}

void ReadString(const Json& object, const char* key, std::string& field) {
    const auto found = object.find(key);
    if (found == object.end() || found->is_null()) {
        return;
    }
    if (!found->is_string()) {
        throw BadMember{};
    }
    field = found->get<std::string>();
}

std::int32_t ParseCarId(const std::string& key) {
    std::size_t used = 0;
    long long id = 0;
    try {
        id = std::stoll(key, &used, 10);
    } catch (const std::exception&) {
        throw BadMember{};
    }
    if (used != key.size() || id < std::numeric_limits<std::int32_t>::min() ||
        id > std::numeric_limits<std::int32_t>::max()) {
        throw BadMember{};
    }
    return static_cast<std::int32_t>(id);
}

void ReadCarLevels(const Json& object, std::map<std::int32_t, std::int32_t>& field) {
    const auto found = object.find("carLevels");
    if (found == object.end() || found->is_null()) {
        return;
    }
    if (!found->is_object()) {
        throw BadMember{};
    }
    for (const auto& [key, value] : found->items()) {
        field[ParseCarId(key)] = ToInteger<std::int32_t>(value);
    }
}

}  // namespace

std::string SerializePersistenceData(const PersistenceData& data) {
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
    return json.dump(2, ' ', false, Json::error_handler_t::replace);
}

std::optional<PersistenceData> ParsePersistenceData(std::string_view text) {
    const Json json = Json::parse(text.begin(), text.end(), nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        return std::nullopt;
    }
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
    } catch (const BadMember&) {
        return std::nullopt;
    }
    return data;
}

}  // namespace game

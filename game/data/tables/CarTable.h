#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "game/core/CarType.h"

namespace game::table {

class TableByteReader;
class TableByteWriter;

// The vehicle types, in file "Table/Car.bytes". Row layout: Id int32, then seven int16-counted
// UTF-8 texts in the order of the fields below.
class CarTable {
public:
    static constexpr std::string_view Name = "Car";

    struct Value {
        std::int32_t id = 0;                  // also the key of the vehicle's saved upgrade level
        std::string carType;                  // CarType enumerator name, exact ("SportsCar")
        std::string iconName;                 // sprite "car/" + iconName
        std::string carDescription;           // shown when the vehicle is unlocked
        std::string playerLoadCar;            // entity "Car/" + playerLoadCar
        std::string npcLoadCar;               // entity "Car/" + npcLoadCar
        std::string upgradeShowName;          // upgrade button label
        std::string changeCarButtonShowName;  // race change-slot label

        std::int32_t Id() const { return id; }
        const std::string& CarType() const { return carType; }
        const std::string& IconName() const { return iconName; }
        const std::string& CarDescription() const { return carDescription; }
        const std::string& PlayerLoadCar() const { return playerLoadCar; }
        const std::string& NpcLoadCar() const { return npcLoadCar; }
        const std::string& UpgradeShowName() const { return upgradeShowName; }
        const std::string& ChangeCarButtonShowName() const { return changeCarButtonShowName; }
        bool operator==(const Value&) const = default;
    };

    static void Parse(std::span<const std::uint8_t> bytes);
    static const std::vector<Value>& values();
    static const std::unordered_map<std::int32_t, Value>& valueDic();
    static const Value& GetValueOrThrErr(int id);
    static void Clear();

    // Fills CarTypeToValueMap from the rows in file order; the map is not cleared first, so it
    // keeps its first content across later Parse calls. Fails with "无法解析CarTable id{0} 的类型 {1}"
    // for a name that is not a vehicle type (case matters) and "CarTable id{0} 的类型{1}重复" for a
    // type met twice.
    static void ProcessData();
    static const std::map<game::CarType, Value>& CarTypeToValueMap();

    static Value ReadRow(TableByteReader& reader);
    static void WriteRow(TableByteWriter& writer, const Value& row);
    static std::vector<std::uint8_t> Encode(const std::vector<Value>& rows);
    // The checks ProcessData makes, on rows of a source being compiled.
    static void Validate(const std::vector<Value>& rows);
};

}  // namespace game::table

#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace game::table {

class TableByteReader;
class TableByteWriter;

// The levels, in file "Table/Level.bytes". Row layout: Id int32, StartRoadId int32, element count
// int32, that many road ids int32, FinishRoadId int32, UnlockCarType int16-counted UTF-8.
class LevelTable {
public:
    static constexpr std::string_view Name = "Level";

    struct Value {
        std::int32_t id = 0;  // level number, from 1
        std::int32_t startRoadId = 0;
        std::vector<std::int32_t> roadIdsArray;  // middle road ids, in order
        std::int32_t finishRoadId = 0;
        std::string unlockCarType;  // CarType name unlocked by winning, or empty

        std::int32_t Id() const { return id; }
        std::int32_t StartRoadId() const { return startRoadId; }
        const std::vector<std::int32_t>& RoadIdsArray() const { return roadIdsArray; }
        std::int32_t FinishRoadId() const { return finishRoadId; }
        const std::string& UnlockCarType() const { return unlockCarType; }
        bool operator==(const Value&) const = default;
    };

    // Replaces the rows with those of one file image; a bad image throws TableFormatException and
    // leaves the rows as they were.
    static void Parse(std::span<const std::uint8_t> bytes);
    static const std::vector<Value>& values();
    static const std::unordered_map<std::int32_t, Value>& valueDic();
    static const Value& GetValueOrThrErr(int id);
    static int GetMaxId();
    static const Value& GetValueOrClampToMaxIdValue(int id);
    static void Clear();

    static Value ReadRow(TableByteReader& reader);
    static void WriteRow(TableByteWriter& writer, const Value& row);
    static std::vector<std::uint8_t> Encode(const std::vector<Value>& rows);
    // Checks a source being compiled: UnlockCarType is empty or a vehicle type name (any case).
    static void Validate(const std::vector<Value>& rows);
};

}  // namespace game::table

/*
 * Holds the vehicle table in two process-wide stores: the parsed rows, and a map from vehicle type
 * to a copy of its row. Parse fills the first and ProcessData then builds the second from it, so
 * the order matters. Clear and the game-stage reset empty both together. The compile-time side,
 * Validate, WriteRow and Encode, works on rows handed in and leaves both stores alone.
 */
#include "game/data/tables/CarTable.h"

#include <fmt/format.h>

#include <optional>

#include "engine/core/GlobalState.h"
#include "game/core/Exceptions.h"
#include "game/data/tables/TableRows.h"

namespace game::table {
namespace {

TableRows<CarTable>& Rows() {
    static TableRows<CarTable> rows;
    return rows;
}

std::map<game::CarType, CarTable::Value>& TypeMap() {
    static std::map<game::CarType, CarTable::Value> map;
    return map;
}

engine::GlobalResetRegistrar resetCarTable(engine::ResetOrder::Game, [] {
    Rows().Clear();
    TypeMap().clear();
});

// Adds every row to `map` in order, with the exact-name and no-repeat rules of the car table.
void AddRowsByType(const std::vector<CarTable::Value>& rows, std::map<game::CarType, CarTable::Value>& map) {
    for (const CarTable::Value& row : rows) {
        // The text is turned into the enumerator once here, so lookups by type need no string
        // comparison afterwards.
        const std::optional<game::CarType> type = game::ParseCarType(row.carType);
        if (!type) {
            throw GameLogicException(fmt::format("无法解析CarTable id{} 的类型 {}", row.id, row.carType));
        }
        // emplace does not overwrite an existing type and reports false instead. With rows 1 and 5
        // both "SportsCar", row 1 stays in the map and the error names id 5. Rows added before a
        // throw remain in the map.
        if (!map.emplace(*type, row).second) {
            throw GameLogicException(fmt::format("CarTable id{} 的类型{}重复", row.id, row.carType));
        }
    }
}

}  // namespace

void CarTable::Parse(std::span<const std::uint8_t> bytes) {
    Rows().Parse(bytes);
}
const std::vector<CarTable::Value>& CarTable::values() {
    return Rows().Values();
}
const std::unordered_map<std::int32_t, CarTable::Value>& CarTable::valueDic() {
    return Rows().ValueDic();
}
const CarTable::Value& CarTable::GetValueOrThrErr(int id) {
    return Rows().GetValueOrThrErr(id);
}
// Both stores go together, since the map holds copies that would otherwise outlive the rows they
// came from. References taken from either store must not be used after this.
void CarTable::Clear() {
    Rows().Clear();
    TypeMap().clear();
}

// Needs parsed rows, and an empty type map when run again: a type left from an earlier run counts
// as a repeat and throws. Call Clear before parsing and processing a second time.
void CarTable::ProcessData() {
    AddRowsByType(values(), TypeMap());
}
const std::map<game::CarType, CarTable::Value>& CarTable::CarTypeToValueMap() {
    return TypeMap();
}

// Uses a local map, so checking source rows neither disturbs the live table nor clashes with types
// already in it.
void CarTable::Validate(const std::vector<Value>& rows) {
    std::map<game::CarType, Value> map;
    AddRowsByType(rows, map);
    // A row named "None" can parse as an enumerator, so it is looked for separately. ProcessData
    // does not make this extra check.
    if (const auto none = map.find(game::CarType::None); none != map.end()) {
        throw GameLogicException(fmt::format("CarTable id{} names no vehicle: None", none->second.id));
    }
}

// Each read advances the reader, so the statement order is the file layout. It must stay in step
// with WriteRow: swapping two texts here would raise no error, only put them in the wrong fields.
CarTable::Value CarTable::ReadRow(TableByteReader& reader) {
    Value row;
    row.id = reader.ReadInt32();
    row.carType = reader.ReadText();
    row.iconName = reader.ReadText();
    row.carDescription = reader.ReadText();
    row.playerLoadCar = reader.ReadText();
    row.npcLoadCar = reader.ReadText();
    row.upgradeShowName = reader.ReadText();
    row.changeCarButtonShowName = reader.ReadText();
    return row;
}

void CarTable::WriteRow(TableByteWriter& writer, const Value& row) {
    writer.WriteInt32(row.id);
    // Pointers let the loop visit the seven texts without copying them; their order must match
    // ReadRow.
    for (const std::string* text : {&row.carType, &row.iconName, &row.carDescription, &row.playerLoadCar,
                                    &row.npcLoadCar, &row.upgradeShowName, &row.changeCarButtonShowName}) {
        writer.WriteText(*text);
    }
}

std::vector<std::uint8_t> CarTable::Encode(const std::vector<Value>& rows) {
    return TableRows<CarTable>::Encode(rows);
}

}  // namespace game::table

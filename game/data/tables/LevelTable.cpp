/*
 * Keeps the level rows in one process-wide TableRows and forwards the lookups to it. Bytes enter
 * through Parse, where TableRows calls back into ReadRow for each row; Encode goes the other way
 * through WriteRow, so those two must handle the same fields in the same order. Until the first
 * Parse, and again after Clear or a global reset, the table is empty and the lookups that return a
 * row throw.
 */
#include "game/data/tables/LevelTable.h"

#include <fmt/format.h>

#include "engine/core/GlobalState.h"
#include "game/core/CarType.h"
#include "game/core/Exceptions.h"
#include "game/data/tables/TableRows.h"

namespace game::table {
namespace {

// Built on the first call, so the rows exist even when another static initializer asks for them
// early.
TableRows<LevelTable>& Rows() {
    static TableRows<LevelTable> rows;
    return rows;
}

engine::GlobalResetRegistrar resetLevelTable(engine::ResetOrder::Game, [] { Rows().Clear(); });

}  // namespace

void LevelTable::Parse(std::span<const std::uint8_t> bytes) {
    // The compiler's checks hold for the game's loader too: a file it would refuse is refused here,
    // and the rows stay as they were.
    TableRows<LevelTable> check;
    check.Parse(bytes);
    // Runs on the scratch rows, so a refused vehicle name leaves the shared table untouched.
    Validate(check.Values());
    Rows().Parse(bytes);
}
const std::vector<LevelTable::Value>& LevelTable::values() {
    return Rows().Values();
}
const std::unordered_map<std::int32_t, LevelTable::Value>& LevelTable::valueDic() {
    return Rows().ValueDic();
}
const LevelTable::Value& LevelTable::GetValueOrThrErr(int id) {
    return Rows().GetValueOrThrErr(id);
}
int LevelTable::GetMaxId() {
    return Rows().GetMaxId();
}
// Clamps only from above: with ids 1 to 20, asking for 25 gives row 20, while 0 is passed on as it
// is and throws.
const LevelTable::Value& LevelTable::GetValueOrClampToMaxIdValue(int id) {
    return Rows().GetValueOrClampToMaxIdValue(id);
}
void LevelTable::Clear() {
    Rows().Clear();
}

LevelTable::Value LevelTable::ReadRow(TableByteReader& reader) {
    Value row;
    row.id = reader.ReadInt32();
    row.startRoadId = reader.ReadInt32();
    // A row with two middle roads and no unlock takes 4+4+4+8+4+2 = 26 bytes. A count larger than
    // the data ends in the reader's truncation error.
    const std::int32_t count = reader.ReadCount("road id count");
    for (std::int32_t i = 0; i < count; ++i) {
        row.roadIdsArray.push_back(reader.ReadInt32());
    }
    row.finishRoadId = reader.ReadInt32();
    row.unlockCarType = reader.ReadText();
    return row;
}

void LevelTable::WriteRow(TableByteWriter& writer, const Value& row) {
    writer.WriteInt32(row.id);
    writer.WriteInt32(row.startRoadId);
    writer.WriteInt32(static_cast<std::int32_t>(row.roadIdsArray.size()));
    for (const std::int32_t roadId : row.roadIdsArray) {
        writer.WriteInt32(roadId);
    }
    writer.WriteInt32(row.finishRoadId);
    writer.WriteText(row.unlockCarType);
}

std::vector<std::uint8_t> LevelTable::Encode(const std::vector<Value>& rows) {
    return TableRows<LevelTable>::Encode(rows);
}

void LevelTable::Validate(const std::vector<Value>& rows) {
    for (const Value& row : rows) {
        // An empty text means that winning the level unlocks no vehicle.
        if (row.unlockCarType.empty()) {
            continue;
        }
        const std::optional<CarType> type = ParseCarType(row.unlockCarType, true);
        // A text that parses to None is refused too; a level without an unlock has to leave the
        // text empty.
        if (!type || *type == CarType::None) {
            throw GameLogicException(
                fmt::format("Level id {} unlocks \"{}\", which is no vehicle type", row.id, row.unlockCarType));
        }
    }
}

}  // namespace game::table

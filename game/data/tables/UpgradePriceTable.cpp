/*
 * Keeps the upgrade prices in one shared TableRows and answers lookups from it. Parse tries the
 * bytes on a scratch table and validates them before the shared rows change. TableRows handles the
 * row count and the index and calls ReadRow and WriteRow for the fields, which must agree that the
 * id comes before the price. While the table is empty, GetMaxId answers 0 and the lookups that
 * return a row throw.
 */
#include "game/data/tables/UpgradePriceTable.h"

#include "engine/core/GlobalState.h"
#include "game/data/tables/TableRows.h"

namespace game::table {
namespace {

TableRows<UpgradePriceTable>& Rows() {
    static TableRows<UpgradePriceTable> rows;
    return rows;
}

engine::GlobalResetRegistrar resetUpgradePriceTable(engine::ResetOrder::Game, [] { Rows().Clear(); });

}  // namespace

void UpgradePriceTable::Parse(std::span<const std::uint8_t> bytes) {
    // The compiler's checks hold for the game's loader too: a file it would refuse is refused here,
    // and the rows stay as they were.
    TableRows<UpgradePriceTable> check;
    check.Parse(bytes);
    Validate(check.Values());
    // Replaces the list and the index together, so references taken from earlier lookups must not
    // be kept across a reload.
    Rows().Parse(bytes);
}
const std::vector<UpgradePriceTable::Value>& UpgradePriceTable::values() {
    return Rows().Values();
}
const std::unordered_map<std::int32_t, UpgradePriceTable::Value>& UpgradePriceTable::valueDic() {
    return Rows().ValueDic();
}
const UpgradePriceTable::Value& UpgradePriceTable::GetValueOrThrErr(int id) {
    return Rows().GetValueOrThrErr(id);
}
int UpgradePriceTable::GetMaxId() {
    return Rows().GetMaxId();
}
// With levels 1 to 10, asking for 12 gives the row of level 10. Ids below the range are not
// raised: 0 throws unless a row has that id.
const UpgradePriceTable::Value& UpgradePriceTable::GetValueOrClampToMaxIdValue(int id) {
    return Rows().GetValueOrClampToMaxIdValue(id);
}
void UpgradePriceTable::Clear() {
    Rows().Clear();
}

UpgradePriceTable::Value UpgradePriceTable::ReadRow(TableByteReader& reader) {
    Value row;
    row.id = reader.ReadInt32();
    row.price = reader.ReadInt32();
    return row;
}

void UpgradePriceTable::WriteRow(TableByteWriter& writer, const Value& row) {
    writer.WriteInt32(row.id);
    writer.WriteInt32(row.price);
}

std::vector<std::uint8_t> UpgradePriceTable::Encode(const std::vector<Value>& rows) {
    return TableRows<UpgradePriceTable>::Encode(rows);
}

void UpgradePriceTable::Validate(const std::vector<Value>& rows) {
    for (const Value& row : rows) {
        // Zero is accepted as a price; the first negative one stops the check and is reported with
        // its id.
        if (row.price < 0) {
            throw GameLogicException(fmt::format("UpgradePrice id {} has a negative price {}", row.id, row.price));
        }
    }
}

}  // namespace game::table

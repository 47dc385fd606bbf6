/*
 * Converts tables between their JSON source and their binary image. For compiling, SourceTableName
 * checks the outer object, then Compile gives each row to a RowReader and a Read function and lets
 * TableRows encode the result. For dumping, Dump parses an image and passes each row to the
 * matching Write function. The Read and Write functions of a table must use the same column names,
 * or a dump would not compile again.
 */
#include "game/data/tables/TableSource.h"

#include <fmt/format.h>

#include <limits>
#include <set>
#include <string>

#include "game/data/tables/CarTable.h"
#include "game/data/tables/LevelTable.h"
#include "game/data/tables/TableRows.h"
#include "game/data/tables/UpgradePriceTable.h"

namespace game::table {
namespace {

using Json = nlohmann::ordered_json;

// Reads the members of one source row, naming the row in every error.
class RowReader {
public:
    // Holds the row by reference, so the JSON must outlive the reader. Anything but an object is
    // refused here, before a column is looked up.
    RowReader(const Json& row, std::string where) : row(row), where(std::move(where)) {
        if (!row.is_object()) {
            Fail("", "expected an object");
        }
    }

    std::int32_t Int(const char* key) { return ToInt32(Member(key), key); }
    std::string Text(const char* key) {
        const Json& value = Member(key);
        if (!value.is_string()) {
            Fail(key, "expected a string");
        }
        return value.get<std::string>();
    }
    std::vector<std::int32_t> Ints(const char* key) {
        const Json& value = Member(key);
        if (!value.is_array()) {
            Fail(key, "expected an array of int32");
        }
        std::vector<std::int32_t> result;
        for (std::size_t i = 0; i < value.size(); ++i) {
            // The index becomes part of the label, so a bad element is reported as "Level
            // rows[3].RoadIdsArray[2]: expected an int32".
            result.push_back(ToInt32(value[i], fmt::format("{}[{}]", key, i)));
        }
        return result;
    }
    // Every member must have been read: a misspelt column is an error, not a default.
    void Finish() const {
        // Only keys found in the row enter the set, so equal sizes mean that every member was
        // read. A Level row with one extra member compares 5 with 6, and the loop below names the
        // extra one.
        if (seen.size() == row.size()) {
            return;
        }
        for (const auto& [key, value] : row.items()) {
            if (!seen.contains(key)) {
                Fail(key, "unknown column");
            }
        }
    }

private:
    const Json& Member(const char* key) {
        const auto found = row.find(key);
        if (found == row.end()) {
            Fail(key, "missing column");
        }
        // Recorded after the lookup succeeded; Finish relies on the set holding no key that the
        // row lacks.
        seen.insert(key);
        return *found;
    }
    // The JSON library stores non-negative integers from parsed text as unsigned and negative ones
    // as signed, hence the two branches. A value such as 2147483648 or 1.0 passes neither and is
    // refused.
    std::int32_t ToInt32(const Json& value, std::string_view what) const {
        constexpr auto min = std::numeric_limits<std::int32_t>::min();
        constexpr auto max = std::numeric_limits<std::int32_t>::max();
        if (value.is_number_unsigned() && value.get<std::uint64_t>() <= std::uint64_t(max)) {
            return static_cast<std::int32_t>(value.get<std::uint64_t>());
        }
        // Unsigned values also count as integers, so they are excluded explicitly: read as int64,
        // 18446744073709551615 would turn into -1 and pass the range check.
        if (value.is_number_integer() && !value.is_number_unsigned() && value.get<std::int64_t>() >= min &&
            value.get<std::int64_t>() <= max) {
            return static_cast<std::int32_t>(value.get<std::int64_t>());
        }
        Fail(what, "expected an int32");
    }
    [[noreturn]] void Fail(std::string_view key, std::string_view problem) const {
        throw TableSourceError(fmt::format("{}{}{}: {}", where, key.empty() ? "" : ".", key, problem));
    }

    const Json& row;
    std::string where;
    std::set<std::string, std::less<>> seen;
};

// Finish has to come after the last column is read, or that column would be reported as unknown.
LevelTable::Value ReadLevel(RowReader& r) {
    LevelTable::Value row;
    row.id = r.Int("Id");
    row.startRoadId = r.Int("StartRoadId");
    row.roadIdsArray = r.Ints("RoadIdsArray");
    row.finishRoadId = r.Int("FinishRoadId");
    row.unlockCarType = r.Text("UnlockCarType");
    r.Finish();
    return row;
}

// Nested pairs that each start with a string become a JSON object, and ordered_json keeps its
// members in the order written here.
Json WriteLevel(const LevelTable::Value& row) {
    return Json{{"Id", row.id},
                {"StartRoadId", row.startRoadId},
                {"RoadIdsArray", row.roadIdsArray},
                {"FinishRoadId", row.finishRoadId},
                {"UnlockCarType", row.unlockCarType}};
}

// Checks only that the columns are present and are of the right JSON type; rules about the values
// belong to the table's Validate, which Compile calls later.
CarTable::Value ReadCar(RowReader& r) {
    CarTable::Value row;
    row.id = r.Int("Id");
    row.carType = r.Text("CarType");
    row.iconName = r.Text("IconName");
    row.carDescription = r.Text("CarDescription");
    row.playerLoadCar = r.Text("PlayerLoadCar");
    row.npcLoadCar = r.Text("NpcLoadCar");
    row.upgradeShowName = r.Text("UpgradeShowName");
    row.changeCarButtonShowName = r.Text("ChangeCarButtonShowName");
    r.Finish();
    return row;
}

Json WriteCar(const CarTable::Value& row) {
    return Json{{"Id", row.id},
                {"CarType", row.carType},
                {"IconName", row.iconName},
                {"CarDescription", row.carDescription},
                {"PlayerLoadCar", row.playerLoadCar},
                {"NpcLoadCar", row.npcLoadCar},
                {"UpgradeShowName", row.upgradeShowName},
                {"ChangeCarButtonShowName", row.changeCarButtonShowName}};
}

// A price of -5 passes here as a valid int32 and is refused afterwards by
// UpgradePriceTable::Validate.
UpgradePriceTable::Value ReadPrice(RowReader& r) {
    UpgradePriceTable::Value row;
    row.id = r.Int("Id");
    row.price = r.Int("Price");
    r.Finish();
    return row;
}

Json WritePrice(const UpgradePriceTable::Value& row) {
    return Json{{"Id", row.id}, {"Price", row.price}};
}

template <class TTable, class ReadRowFn>
std::vector<std::uint8_t> Compile(const Json& rowsJson, ReadRowFn readRow) {
    std::vector<typename TTable::Value> rows;
    for (std::size_t i = 0; i < rowsJson.size(); ++i) {
        RowReader reader(rowsJson[i], fmt::format("{} rows[{}]", TTable::Name, i));
        rows.push_back(readRow(reader));
    }
    std::vector<std::uint8_t> bytes;
    try {
        bytes = TableRows<TTable>::Encode(rows);
    } catch (const std::length_error& error) {
        throw TableSourceError(fmt::format("{}: {}", TTable::Name, error.what()));
    }
    // Repeated ids first show up here, as a TableFormatException with a byte offset instead of a
    // TableSourceError. Two price rows with id 1 fail at offset 12: 4 bytes of row count plus the
    // 8 bytes of the first row.
    TableRows<TTable> check;
    check.Parse(bytes);
    TTable::Validate(check.Values());
    return bytes;
}

template <class TTable, class WriteRowFn>
Json Dump(std::span<const std::uint8_t> bytes, WriteRowFn writeRow) {
    // A local TableRows is used instead of TTable::Parse, so dumping leaves the game's loaded rows
    // alone. Validate is not run, so a file with a negative price can still be dumped.
    TableRows<TTable> rows;
    rows.Parse(bytes);
    Json result = Json::array();
    for (const auto& row : rows.Values()) {
        result.push_back(writeRow(row));
    }
    return Json{{"table", TTable::Name}, {"rows", std::move(result)}};
}

// The returned view points into the source, which must stay alive and unchanged while the name is
// in use.
std::string_view SourceTableName(const Json& source) {
    if (!source.is_object()) {
        throw TableSourceError("a table source is a JSON object");
    }
    // Done before the required members are looked for, so a misspelt "row" is reported by name and
    // not as missing "rows".
    for (const auto& [key, value] : source.items()) {
        if (key != "table" && key != "rows" && key != "note") {
            throw TableSourceError(fmt::format("unknown member \"{}\" in the table source", key));
        }
    }
    const auto table = source.find("table");
    if (table == source.end() || !table->is_string()) {
        throw TableSourceError("the table source needs \"table\": one of Level, Car, UpgradePrice");
    }
    // An empty array is accepted; encoding it writes just the row count, four zero bytes.
    const auto rows = source.find("rows");
    if (rows == source.end() || !rows->is_array()) {
        throw TableSourceError("the table source needs \"rows\": an array of rows");
    }
    // Takes a reference to the stored string; a copy would be destroyed on return and leave the
    // view dangling.
    return table->get_ref<const std::string&>();
}

}  // namespace

const std::vector<std::string_view>& TableNames() {
    static const std::vector<std::string_view> names{LevelTable::Name, CarTable::Name, UpgradePriceTable::Name};
    return names;
}

std::vector<std::uint8_t> CompileTableSource(const Json& source) {
    const std::string_view name = SourceTableName(source);
    // SourceTableName has already shown that this member exists and is an array.
    const Json& rows = source.at("rows");
    if (name == LevelTable::Name) {
        return Compile<LevelTable>(rows, ReadLevel);
    }
    if (name == CarTable::Name) {
        return Compile<CarTable>(rows, ReadCar);
    }
    if (name == UpgradePriceTable::Name) {
        return Compile<UpgradePriceTable>(rows, ReadPrice);
    }
    throw TableSourceError(fmt::format("unknown table \"{}\": one of Level, Car, UpgradePrice", name));
}

// Table names are compared exactly, so "level" is refused as unknown.
Json DumpTable(std::string_view tableName, std::span<const std::uint8_t> bytes) {
    if (tableName == LevelTable::Name) {
        return Dump<LevelTable>(bytes, WriteLevel);
    }
    if (tableName == CarTable::Name) {
        return Dump<CarTable>(bytes, WriteCar);
    }
    if (tableName == UpgradePriceTable::Name) {
        return Dump<UpgradePriceTable>(bytes, WritePrice);
    }
    throw TableSourceError(fmt::format("unknown table \"{}\": one of Level, Car, UpgradePrice", tableName));
}

}  // namespace game::table

#include <nlohmann/json.hpp>
#include <span>
#include <stdexcept>
#include <type_traits>
#include <vector>

#include "fuzz/FuzzTargets.h"
#include "game/data/tables/CarTable.h"
#include "game/data/tables/LevelTable.h"
#include "game/data/tables/TableSource.h"
#include "game/data/tables/UpgradePriceTable.h"

namespace racer_fuzz {
namespace {

// A table image that parses encodes back to a file that parses to the same rows, and its readable
// source compiles back to those bytes.
template <class Table>
void BinaryTable(std::span<const std::uint8_t> bytes) {
    Table::Clear();
    try {
        Table::Parse(bytes);
    } catch (const std::exception&) {
        return;  // refused: the rows stay as they were
    }
    const auto rows = Table::values();
    if constexpr (std::is_same_v<Table, game::table::CarTable>) {
        try {
            Table::Validate(rows);  // the vehicle-type checks the game makes when it processes the rows
        } catch (const std::exception&) {
            return;
        }
    }
    const std::vector<std::uint8_t> encoded = Table::Encode(rows);
    Table::Parse(encoded);
    FUZZ_CHECK(Table::values() == rows);
    const nlohmann::ordered_json source = game::table::DumpTable(Table::Name, encoded);
    FUZZ_CHECK(game::table::CompileTableSource(source) == encoded);
}

void TableSource(std::span<const std::uint8_t> bytes) {
    const auto source = nlohmann::ordered_json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (source.is_discarded()) {
        return;
    }
    std::vector<std::uint8_t> compiled;
    try {
        compiled = game::table::CompileTableSource(source);
    } catch (const std::exception&) {
        return;
    }
    const std::string name = source.at("table").get<std::string>();
    FUZZ_CHECK(game::table::CompileTableSource(game::table::DumpTable(name, compiled)) == compiled);
}

}  // namespace

void Tables(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return;
    }
    // The first byte picks the reader, the rest is its input.
    const std::span<const std::uint8_t> rest(data + 1, size - 1);
    switch (data[0] % 4) {
        case 0:
            BinaryTable<game::table::LevelTable>(rest);
            break;
        case 1:
            BinaryTable<game::table::CarTable>(rest);
            break;
        case 2:
            BinaryTable<game::table::UpgradePriceTable>(rest);
            break;
        default:
            TableSource(rest);
            break;
    }
}

}  // namespace racer_fuzz

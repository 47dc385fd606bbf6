#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <span>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace game::table {

// A table source that cannot be compiled; the message says where ("Level rows[3].RoadIdsArray").
class TableSourceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The readable form of a table, shared by the table compiler and dumper:
//   {"table": "Level", "rows": [{"Id": 1, "StartRoadId": 1, ...}, ...]}
// Row members are the column names; every column is required and no other member is allowed.
// "note" beside "table" and "rows" is free text for designers and is not compiled.
//
// Compiles a source to the binary layout of its table, then reads the bytes back with the game's
// own parser, so a source that compiles also loads (no repeated ids).
std::vector<std::uint8_t> CompileTableSource(const nlohmann::ordered_json& source);

// The rows of a table file in source form (without "note"); compiling it gives the same bytes.
// Throws TableFormatException for a file that does not follow the layout.
nlohmann::ordered_json DumpTable(std::string_view tableName, std::span<const std::uint8_t> bytes);

// The table names the compiler knows, in start-up load order.
const std::vector<std::string_view>& TableNames();

}  // namespace game::table

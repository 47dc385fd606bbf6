/*
 * Formats the message once and keeps its own copy of the table name, so the exception can outlive
 * the reader.
 */
#include "game/data/tables/TableFormatException.h"

#include <fmt/format.h>

namespace game::table {

TableFormatException::TableFormatException(std::string_view tableName, std::size_t offset, std::string_view problem)
    : std::runtime_error(fmt::format("{} table: {} at offset {}", tableName, problem, offset)),
      tableName(tableName),
      offset(offset) {}

}  // namespace game::table

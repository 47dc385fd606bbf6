#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace game::table {

// A table file that does not follow its binary layout (truncated, a negative length, a repeated id,
// bytes after the last row). The message names the table and the byte offset of the fault.
class TableFormatException : public std::runtime_error {
public:
    TableFormatException(std::string_view tableName, std::size_t offset, std::string_view problem);

    const std::string& TableName() const noexcept { return tableName; }
    std::size_t Offset() const noexcept { return offset; }

private:
    std::string tableName;
    std::size_t offset;
};

}  // namespace game::table

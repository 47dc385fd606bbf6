#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace game::table {

// Reads the little-endian fields of one table file, failing with a TableFormatException that names
// the table and the offset of the field that does not fit.
class TableByteReader {
public:
    TableByteReader(std::string_view tableName, std::span<const std::uint8_t> bytes)
        : tableName(tableName), bytes(bytes) {}

    std::int32_t ReadInt32();
    std::int16_t ReadInt16();
    // An int16 byte count, then that many bytes of UTF-8; a count of 0 is the empty string.
    std::string ReadText();
    // An int32 that must not be negative (row and element counts).
    std::int32_t ReadCount(std::string_view what);

    std::size_t Position() const noexcept { return position; }
    std::size_t Remaining() const noexcept { return bytes.size() - position; }
    std::string_view TableName() const noexcept { return tableName; }

    [[noreturn]] void Fail(std::size_t offset, std::string_view problem) const;

private:
    void Require(std::size_t count) const;

    std::string_view tableName;
    std::span<const std::uint8_t> bytes;
    std::size_t position = 0;
};

}  // namespace game::table

/*
 * Decodes fields by moving one cursor over a byte span that it borrows, so the bytes must outlive
 * the reader. Each read checks the remaining length before touching the data and advances only
 * afterwards. Callers must ask for the fields in file order, as there is no way to skip or go
 * back.
 */
#include "game/data/tables/TableByteReader.h"

#include <fmt/format.h>

#include "game/data/tables/TableFormatException.h"

namespace game::table {

void TableByteReader::Fail(std::size_t offset, std::string_view problem) const {
    throw TableFormatException(tableName, offset, problem);
}

// Compares with what is left instead of adding to position, so a huge count cannot overflow the
// sum.
void TableByteReader::Require(std::size_t count) const {
    if (Remaining() < count) {
        Fail(position, fmt::format("truncated: needs {} bytes, {} left", count, Remaining()));
    }
}

std::int32_t TableByteReader::ReadInt32() {
    Require(4);
    // Each byte is widened to unsigned before shifting, since a high top byte would not fit a
    // signed int. Bytes 2C 01 00 00 give 0x2C + (0x01 << 8) = 300.
    const std::uint32_t value = std::uint32_t(bytes[position]) | (std::uint32_t(bytes[position + 1]) << 8) |
                                (std::uint32_t(bytes[position + 2]) << 16) | (std::uint32_t(bytes[position + 3]) << 24);
    position += 4;
    return static_cast<std::int32_t>(value);
}

std::int16_t TableByteReader::ReadInt16() {
    Require(2);
    const auto value = static_cast<std::uint16_t>(bytes[position] | (bytes[position + 1] << 8));
    position += 2;
    return static_cast<std::int16_t>(value);
}

std::string TableByteReader::ReadText() {
    // Remembered so that a negative length is reported at the length field, not after it.
    const std::size_t start = position;
    const std::int16_t length = ReadInt16();
    if (length < 0) {
        Fail(start, fmt::format("negative text length {}", length));
    }
    Require(std::size_t(length));
    std::string text(reinterpret_cast<const char*>(bytes.data() + position), std::size_t(length));
    position += std::size_t(length);
    return text;
}

std::int32_t TableByteReader::ReadCount(std::string_view what) {
    const std::size_t start = position;
    const std::int32_t count = ReadInt32();
    if (count < 0) {
        Fail(start, fmt::format("negative {} {}", what, count));
    }
    return count;
}

}  // namespace game::table

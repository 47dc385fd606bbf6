/*
 * Builds a table image by appending to one growing buffer, so the order of the calls is the layout
 * of the file.
 */
#include "game/data/tables/TableByteWriter.h"

#include <limits>
#include <stdexcept>
#include <string>

namespace game::table {

void TableByteWriter::WriteInt32(std::int32_t value) {
    // Shifting the unsigned form gives the two's complement bytes: 300 becomes 2C 01 00 00, and -1
    // becomes four FF bytes.
    const auto bits = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) {
        bytes.push_back(static_cast<std::uint8_t>(bits >> shift));
    }
}

void TableByteWriter::WriteText(std::string_view text) {
    // Checked before anything is appended, so a refused text leaves the buffer unchanged. The
    // limit of 32767 counts bytes, not characters.
    if (text.size() > std::size_t(std::numeric_limits<std::int16_t>::max())) {
        throw std::length_error("text of " + std::to_string(text.size()) + " bytes does not fit an int16 length");
    }
    const auto length = static_cast<std::uint16_t>(text.size());
    bytes.push_back(static_cast<std::uint8_t>(length));
    bytes.push_back(static_cast<std::uint8_t>(length >> 8));
    bytes.insert(bytes.end(), text.begin(), text.end());
}

}  // namespace game::table

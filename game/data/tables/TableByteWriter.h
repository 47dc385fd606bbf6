#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace game::table {

// Writes table fields in the layout TableByteReader reads (little-endian, int16-counted UTF-8).
class TableByteWriter {
public:
    void WriteInt32(std::int32_t value);
    // Fails with std::length_error when the text is longer than an int16 count can say.
    void WriteText(std::string_view text);

    const std::vector<std::uint8_t>& Bytes() const noexcept { return bytes; }
    std::vector<std::uint8_t> TakeBytes() noexcept { return std::move(bytes); }

private:
    std::vector<std::uint8_t> bytes;
};

}  // namespace game::table

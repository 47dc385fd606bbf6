#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/save/PersistenceData.h"

namespace game {

// Repeating XOR: byte i becomes byte i ^ key[i % key size]. Applying it twice restores the input.
// An empty key is refused (std::invalid_argument): it would leave the bytes plain.
void XorScramble(std::span<std::uint8_t> bytes, std::string_view key);

// The save file: plain JSON text in development mode, else the UTF-8 JSON scrambled with the device
// identifier, so that a file only reads back on the device that wrote it.
class SaveFile {
public:
    SaveFile(std::filesystem::path path, std::string key, bool plain);

    // The saved record; a default record when the file is missing, unreadable, does not decode, is
    // not a save record or holds JSON null. The version read is always raised to the current one.
    PersistenceData Read() const;
    // Stores `data` with its version set to the current one; throws std::system_error on failure.
    void Write(PersistenceData data) const;

    const std::filesystem::path& Path() const noexcept { return path; }

    std::vector<std::uint8_t> Encode(const PersistenceData& data) const;
    std::optional<PersistenceData> Decode(std::vector<std::uint8_t> bytes) const;

private:
    std::filesystem::path path;
    std::string key;
    bool plain;
};

}  // namespace game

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

// What loading the save found.
struct SaveLoad {
    PersistenceData data;
    // A save, its backup or an unreadable one was there: this is not the player's first launch.
    bool found = false;
    // One line per thing the player should know of: a file set aside, a value clamped.
    std::vector<std::string> warnings;
};

// The save file: plain JSON text in development mode, else the UTF-8 JSON scrambled with the device
// identifier, so that a file only reads back on the device that wrote it.
//
// A player's progress is never dropped in silence: every write first keeps the save it replaces as
// "save.dat.bak"; a save that does not read is moved aside as "save.dat.corrupt" (the older ones
// as ".corrupt.1" and ".corrupt.2") before anything can overwrite it, and the backup is read instead.
class SaveFile {
public:
    // A save is a few hundred bytes; anything much larger is not one and is not read whole.
    static constexpr std::uintmax_t MaxFileBytes = 1u << 20;
    static constexpr int KeptCorruptFiles = 3;

    SaveFile(std::filesystem::path path, std::string key, bool plain);

    // The saved record; a default record when the file is missing, unreadable, does not decode, is
    // not a save record or holds JSON null. The version read is always raised to the current one.
    // Reads only: nothing is moved or written.
    PersistenceData Read() const;
    // The record with the recovery above: the save, else its backup, else defaults, with the values
    // the game cannot play clamped.
    SaveLoad Load() const;
    // Stores `data` with its version set to the current one; throws std::system_error on failure.
    // The save still goes to disk when its backup cannot be kept: that problem is returned (empty
    // when none) for the caller to tell.
    std::string Write(PersistenceData data) const;

    const std::filesystem::path& Path() const noexcept { return path; }
    std::filesystem::path BackupPath() const;
    // The newest unreadable save set aside; `age` 1 and 2 are the older ones.
    std::filesystem::path CorruptPath(int age = 0) const;

    std::vector<std::uint8_t> Encode(const PersistenceData& data) const;
    std::optional<PersistenceData> Decode(std::vector<std::uint8_t> bytes, std::string* why = nullptr) const;

private:
    // The record in `file`, or nothing with the reason in `why`.
    std::optional<PersistenceData> ReadFrom(const std::filesystem::path& file, std::string& why) const;
    // Renames the unreadable save to CorruptPath(), shifting the older ones; false when it stays.
    bool MoveAside(std::string& failure) const;
    void RemoveStaleTemporaryFiles() const;
    // Copies the current save to BackupPath() when it decodes; a write failure throws.
    void KeepBackup() const;

    std::filesystem::path path;
    std::string key;
    bool plain;
};

}  // namespace game

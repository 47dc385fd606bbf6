#include "game/data/save/SaveFile.h"

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

#include "game/data/save/AtomicFile.h"

namespace game {
namespace {

bool ReadAll(const std::filesystem::path& path, std::vector<std::uint8_t>& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

}  // namespace

void XorScramble(std::span<std::uint8_t> bytes, std::string_view key) {
    if (key.empty()) {
        throw std::invalid_argument("the scrambling key is empty");
    }
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] ^= static_cast<std::uint8_t>(key[i % key.size()]);
    }
}

SaveFile::SaveFile(std::filesystem::path path, std::string key, bool plain)
    : path(std::move(path)), key(std::move(key)), plain(plain) {}

std::vector<std::uint8_t> SaveFile::Encode(const PersistenceData& data) const {
    const std::string text = SerializePersistenceData(data);
    std::vector<std::uint8_t> bytes(text.begin(), text.end());
    if (!plain) {
        XorScramble(bytes, key);
    }
    return bytes;
}

std::optional<PersistenceData> SaveFile::Decode(std::vector<std::uint8_t> bytes) const {
    if (!plain) {
        XorScramble(bytes, key);
    }
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return ParsePersistenceData(text);
}

PersistenceData SaveFile::Read() const {
    std::vector<std::uint8_t> bytes;
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error) || !ReadAll(path, bytes)) {
        return PersistenceData{};
    }
    std::optional<PersistenceData> data;
    try {
        data = Decode(std::move(bytes));
    } catch (const std::invalid_argument&) {
        // No key to undo the scrambling with: the file is as unreadable as a garbled one.
    }
    if (!data) {
        return PersistenceData{};
    }
    // No conversion exists between versions: an older record is taken as it is.
    data->dataVersion = PersistenceData::SaveFileVersion;
    return *data;
}

void SaveFile::Write(PersistenceData data) const {
    data.dataVersion = PersistenceData::SaveFileVersion;
    WriteFileAtomically(path, Encode(data));
}

}  // namespace game

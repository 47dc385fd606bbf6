#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fuzz/FuzzTargets.h"
#include "game/data/save/SaveFile.h"

namespace racer_fuzz {
namespace {

const std::filesystem::path& Folder() {
    static const ScratchFolder folder("save");
    return folder.path();
}

// What decodes encodes to bytes that decode to the same record.
void RoundTrip(const game::SaveFile& file, const std::vector<std::uint8_t>& bytes) {
    std::optional<game::PersistenceData> decoded = file.Decode(bytes);
    if (!decoded) {
        return;
    }
    const std::optional<game::PersistenceData> again = file.Decode(file.Encode(*decoded));
    FUZZ_CHECK(again.has_value());
    FUZZ_CHECK(*again == *decoded);
}

}  // namespace

void Save(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::uint8_t> bytes(data, data + size);
    const game::SaveFile plain(Folder() / "save.dat", "fuzz-device", true);
    const game::SaveFile device(Folder() / "save.dat", "fuzz-device", false);
    RoundTrip(plain, bytes);
    RoundTrip(device, bytes);

    // The loader over the input as the save file: whatever it gives is a playable record, and
    // clamping it again changes nothing.
    std::filesystem::remove_all(Folder());
    std::filesystem::create_directories(Folder());
    std::ofstream(plain.Path(), std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    const game::SaveLoad load = (size % 2 == 0 ? plain : device).Load();
    FUZZ_CHECK(load.found);
    std::vector<std::string> changes;
    game::PersistenceData clamped = load.data;
    game::ClampPersistenceData(clamped, changes);
    FUZZ_CHECK(changes.empty());
    FUZZ_CHECK(load.data.level >= 1 && load.data.coin >= 0);
}

}  // namespace racer_fuzz

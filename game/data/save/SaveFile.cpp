#include "game/data/save/SaveFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>
#include <system_error>

#include "game/data/save/AtomicFile.h"

namespace game {
namespace {

// At most `limit` + 1 bytes, so a huge file is recognised without being read whole.
bool ReadBounded(const std::filesystem::path& file, std::uintmax_t limit, std::vector<std::uint8_t>& bytes,
                 std::string& why) {
    // Never blocks on a FIFO or a device: only a regular file is read.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        why = std::string("cannot be opened: ") + std::strerror(errno);
        return false;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        why = "is not a regular file";
        return false;
    }
    if (std::uintmax_t(info.st_size) > limit) {
        ::close(fd);
        why = "is " + std::to_string(info.st_size) + " bytes, more than a save can be (" + std::to_string(limit) + ")";
        return false;
    }
    bytes.resize(std::size_t(info.st_size));
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t got = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            break;
        }
        done += std::size_t(got);
    }
    ::close(fd);
    bytes.resize(done);
    return true;
}

bool Exists(const std::filesystem::path& file) {
    std::error_code error;
    // symlink_status does not follow links, so a link to a missing file counts as existing. The
    // call sets `error` before the right side of && tests it; a path that cannot be examined
    // counts as absent.
    return std::filesystem::symlink_status(file, error).type() != std::filesystem::file_type::not_found && !error;
}

}  // namespace

// The same call scrambles and unscrambles, since XOR with one key twice gives the first value
// back: 0x7B with key byte 0x41 becomes 0x3A, and 0x3A becomes 0x7B again. The key repeats, so
// with a key of 2 bytes the third byte uses the first key byte. An empty key would mean a
// remainder by zero, hence the throw.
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

std::filesystem::path SaveFile::BackupPath() const {
    std::filesystem::path backup = path;
    backup += ".bak";
    return backup;
}

// Age 0 is the newest and has no number: "save.dat.corrupt", then "save.dat.corrupt.1" for the one
// before it.
std::filesystem::path SaveFile::CorruptPath(int age) const {
    std::filesystem::path corrupt = path;
    corrupt += ".corrupt";
    if (age > 0) {
        corrupt += "." + std::to_string(age);
    }
    return corrupt;
}

std::vector<std::uint8_t> SaveFile::Encode(const PersistenceData& data) const {
    const std::string text = SerializePersistenceData(data);
    std::vector<std::uint8_t> bytes(text.begin(), text.end());
    if (!plain) {
        XorScramble(bytes, key);
    }
    return bytes;
}

// Takes its own copy of the bytes, as unscrambling changes them in place.
std::optional<PersistenceData> SaveFile::Decode(std::vector<std::uint8_t> bytes, std::string* why) const {
    if (!plain) {
        if (key.empty()) {
            // No key to undo the scrambling with: the file is as unreadable as a garbled one.
            if (why) {
                *why = "cannot be unscrambled: the device identifier is empty";
            }
            return std::nullopt;
        }
        XorScramble(bytes, key);
    }
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return ParsePersistenceData(text, why);
}

std::optional<PersistenceData> SaveFile::ReadFrom(const std::filesystem::path& file, std::string& why) const {
    std::vector<std::uint8_t> bytes;
    if (!ReadBounded(file, MaxFileBytes, bytes, why)) {
        return std::nullopt;
    }
    std::optional<PersistenceData> data = Decode(std::move(bytes), &why);
    if (data) {
        // No conversion exists between versions: an older record is taken as it is.
        data->dataVersion = PersistenceData::SaveFileVersion;
    }
    return data;
}

// Unlike Load, this changes nothing on disk, does not try the backup and does not clamp; a missing
// or unreadable save gives the default record.
PersistenceData SaveFile::Read() const {
    std::string why;
    if (!Exists(path)) {
        return PersistenceData{};
    }
    return ReadFrom(path, why).value_or(PersistenceData{});
}

bool SaveFile::MoveAside(std::string& failure) const {
    std::error_code error;
    std::filesystem::remove(CorruptPath(KeptCorruptFiles - 1), error);
    // Goes from the oldest to the newest so that no rename lands on a file still to be moved. If 3
    // are kept, number 2 is deleted, 1 becomes 2, the unnumbered one becomes 1, and the save then
    // takes the free name.
    for (int age = KeptCorruptFiles - 2; age >= 0; --age) {
        if (Exists(CorruptPath(age))) {
            std::filesystem::rename(CorruptPath(age), CorruptPath(age + 1), error);
        }
    }
    // This rename sets `error` afresh, so only its own outcome decides the result; trouble with
    // the older files does not count.
    std::filesystem::rename(path, CorruptPath(), error);
    if (error) {
        failure = error.message();
        return false;
    }
    return true;
}

void SaveFile::RemoveStaleTemporaryFiles() const {
    // Left by writes that a crash cut short, of this process or of dead ones: the data directory
    // lock says no other game writes here.
    std::error_code error;
    const std::string prefix = TemporaryPrefixFor(path).filename().string();
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (it->path().filename().string().starts_with(prefix)) {
            std::error_code ignored;
            std::filesystem::remove(it->path(), ignored);
        }
    }
}

SaveLoad SaveFile::Load() const {
    SaveLoad load;
    RemoveStaleTemporaryFiles();
    std::optional<PersistenceData> data;
    std::string problem;  // what happened to save.dat, told once with what was loaded instead
    // A save set aside earlier means the player has played, even when nothing readable is left.
    load.found = Exists(CorruptPath());
    if (Exists(path)) {
        load.found = true;
        std::string why;
        data = ReadFrom(path, why);
        if (!data) {
            std::string failure;
            problem = "save file " + path.string() + " is unreadable: it " + why;
            problem += MoveAside(failure) ? "; kept as " + CorruptPath().string()
                                          : "; it could not be moved aside (" + failure + ")";
        }
    }
    if (!data && Exists(BackupPath())) {
        load.found = true;
        std::string why;
        data = ReadFrom(BackupPath(), why);
        if (problem.empty()) {
            problem = "save file " + path.string() + " is missing";
        }
        problem += data ? "; loaded the backup " + BackupPath().string()
                        : "; the backup " + BackupPath().string() + " is unreadable too: it " + why;
    }
    if (!problem.empty()) {
        if (!data) {
            problem += "; starting from a new record";
        }
        load.warnings.push_back(problem);
    }
    load.data = data.value_or(PersistenceData{});
    std::vector<std::string> clamped;
    ClampPersistenceData(load.data, clamped);
    for (const std::string& change : clamped) {
        load.warnings.push_back("save file " + path.string() + ": " + change);
    }
    return load;
}

std::string SaveFile::Write(PersistenceData data) const {
    data.dataVersion = PersistenceData::SaveFileVersion;
    const std::vector<std::uint8_t> bytes = Encode(data);
    std::string backupFailure;
    try {
        KeepBackup();
    } catch (const std::system_error& error) {
        backupFailure = error.what();  // the save itself still goes to disk
    }
    WriteFileAtomically(path, bytes);
    return backupFailure.empty() ? std::string()
                                 : "save file " + path.string() + " written, but no backup kept: " + backupFailure;
}

void SaveFile::KeepBackup() const {
    // The save being replaced becomes the backup, copied (hard links fail on FAT and exFAT), and only
    // when it reads back whole: a damaged save must never push out the good backup.
    std::vector<std::uint8_t> current;
    std::string why;
    if (!Exists(path) || !ReadBounded(path, MaxFileBytes, current, why) || !Decode(current)) {
        return;
    }
    WriteFileAtomically(BackupPath(), current);
}

}  // namespace game

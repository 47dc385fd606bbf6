/*
 * Replaces a file as a whole: the bytes go to a temporary file beside the target, are flushed to
 * disk, and only then does a rename put them under the final name. A failure before the rename
 * leaves the old file untouched and removes the temporary one. Errors surface as std::system_error
 * carrying errno.
 */
#include "game/data/save/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <system_error>

namespace game {
namespace {

[[noreturn]] void ThrowErrno(const std::string& what, const std::filesystem::path& path) {
    // Read first, because building the message may change errno.
    const int error = errno;
    throw std::system_error(error, std::generic_category(), what + " " + path.string());
}

void WriteAll(int fd, std::span<const std::uint8_t> bytes, const std::filesystem::path& path) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        // One call may write less than asked: if 60 of 100 bytes go out, the next pass starts at
        // 60 with 40 left.
        const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            ThrowErrno("cannot write", path);
        }
        done += std::size_t(written);
    }
}

// Makes the rename itself durable; a folder that cannot be opened or synced only loses durability.
void SyncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

// The name stays in the target's folder, since rename cannot cross file systems. The process id
// separates processes but not two writers within one; those need TemporaryFile::Unique.
std::filesystem::path TemporaryPathFor(const std::filesystem::path& path) {
    std::filesystem::path temporary = path;
    temporary += ".tmp." + std::to_string(::getpid());
    return temporary;
}

void WriteFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                         TemporaryFile temporaryFile) {
    std::filesystem::path temporary = TemporaryPathFor(path);
    int fd = -1;
    if (temporaryFile == TemporaryFile::Unique) {
        std::string pattern = temporary.string() + ".XXXXXX";
        // Fills in the X's of the pattern in place and creates the file with mode 0600, hence the
        // fchmod to the 0644 that the other branch uses.
        fd = ::mkostemp(pattern.data(), O_CLOEXEC);
        temporary = pattern;
        if (fd >= 0) {
            ::fchmod(fd, 0644);
        }
    } else {
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    }
    if (fd < 0) {
        ThrowErrno("cannot create", temporary);
    }
    try {
        WriteAll(fd, bytes, temporary);
        // Flushed before the rename; otherwise a power loss could leave the final name on
        // incomplete contents.
        if (::fsync(fd) != 0) {
            ThrowErrno("cannot flush", temporary);
        }
    } catch (...) {
        ::close(fd);
        ::unlink(temporary.c_str());
        throw;
    }
    if (::close(fd) != 0) {
        // Saved before unlink, which may overwrite errno.
        const int error = errno;
        ::unlink(temporary.c_str());
        throw std::system_error(error, std::generic_category(), "cannot close " + temporary.string());
    }
    // Swaps the name in one step, so a reader opening the path gets either the old contents or the
    // new, not a mixture.
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        throw std::system_error(error, std::generic_category(), "cannot replace " + path.string());
    }
    SyncFolder(path.parent_path());
}

}  // namespace game

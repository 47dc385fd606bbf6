/*
 * Replaces a file through a temporary neighbour: the target's type is checked, the bytes are
 * written, flushed and closed, and only then does the rename put them in place. That order
 * matters, because a rename ahead of the flush could leave the final name on data that never
 * reached the disk. A failure up to and including the rename throws std::system_error, while the
 * folder sync after it reports nothing, since the new file is already in place.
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
    // Copied first, because building the message can allocate and so change errno.
    const int error = errno;
    throw std::system_error(error, std::generic_category(), what + " " + path.string());
}

// A write may accept only part of the range: if 4 of 10 bytes are taken, the next call offers the
// remaining 6. An empty span makes no call and leaves an empty file.
void WriteAll(int fd, std::span<const std::uint8_t> bytes, const std::filesystem::path& path) {
    std::size_t done = 0;
    while (done < bytes.size()) {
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
    // A bare name such as "save.dat" has an empty parent path, which stands for the current
    // folder.
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

std::filesystem::path TemporaryPrefixFor(const std::filesystem::path& path) {
    // += extends the last name, giving "a/save.dat.tmp."; the / operator would put the temporary
    // file inside a folder instead.
    std::filesystem::path prefix = path;
    prefix += ".tmp.";
    return prefix;
}

void WriteFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    struct stat target {};
    // A link is replaced itself (the rename never follows it); a device, a FIFO or a folder never.
    if (::lstat(path.c_str(), &target) == 0 && !S_ISREG(target.st_mode) && !S_ISLNK(target.st_mode)) {
        throw std::system_error(std::make_error_code(std::errc::invalid_argument),
                                "cannot replace " + path.string() + ": it is not a regular file");
    }
    // mkostemp creates with O_EXCL: a name taken by anything, a link included, is never opened.
    std::string pattern = TemporaryPrefixFor(path).string() + std::to_string(::getpid()) + ".XXXXXX";
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    // Copied only now, since mkostemp puts the real name into `pattern` by overwriting its X
    // characters.
    const std::filesystem::path temporary = pattern;
    if (fd < 0) {
        ThrowErrno("cannot create", temporary);
    }
    ::fchmod(fd, 0644);
    try {
        WriteAll(fd, bytes, temporary);
        if (::fsync(fd) != 0) {
            ThrowErrno("cannot flush", temporary);
        }
    } catch (...) {
        ::close(fd);
        ::unlink(temporary.c_str());
        throw;
    }
    if (::close(fd) != 0) {
        // Kept before the unlink, which may set errno itself.
        const int error = errno;
        ::unlink(temporary.c_str());
        throw std::system_error(error, std::generic_category(), "cannot close " + temporary.string());
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        throw std::system_error(error, std::generic_category(), "cannot replace " + path.string());
    }
    SyncFolder(path.parent_path());
}

}  // namespace game

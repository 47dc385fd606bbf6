/*
 * Holds an exclusive flock for as long as one descriptor stays open, with -1 standing for no lock.
 * Acquire works on a local descriptor and stores it only once the lock is taken, so each failure
 * path closes what it opened and leaves the object unheld. Moving hands the descriptor over, so a
 * single object closes it.
 */
#include "game/data/save/DataDirectoryLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace game {

DataDirectoryLock::~DataDirectoryLock() {
    Release();
}

DataDirectoryLock::DataDirectoryLock(DataDirectoryLock&& other) noexcept : fd(std::exchange(other.fd, -1)) {}

DataDirectoryLock& DataDirectoryLock::operator=(DataDirectoryLock&& other) noexcept {
    // Without this test a self-move would release the lock and then store -1.
    if (this != &other) {
        Release();
        fd = std::exchange(other.fd, -1);
    }
    return *this;
}

bool DataDirectoryLock::Acquire(const std::filesystem::path& folder, std::string& why) {
    // A second open of the same file conflicts with the first even within one process, so a lock
    // still held here would make a repeated Acquire refuse itself. The earlier lock is gone even
    // when the new attempt fails.
    Release();
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        why = "cannot create the data directory " + folder.string() + ": " + error.message();
        return false;
    }
    const std::filesystem::path file = folder / ".lock";
    // Never waits on a FIFO planted there, nor follows a link out of the folder.
    const int opened = ::open(file.c_str(), O_RDWR | O_CREAT | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0644);
    if (opened < 0) {
        why = "cannot create the lock file " + file.string() + ": " + std::strerror(errno);
        return false;
    }
    struct stat info {};
    // Checks the opened descriptor rather than the path, so what is tested is exactly what gets
    // locked.
    if (::fstat(opened, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(opened);
        why = "the lock file " + file.string() + " is not a regular file";
        return false;
    }
    if (::flock(opened, LOCK_EX | LOCK_NB) != 0) {
        // Kept because close may overwrite errno, which decides the message below.
        const int failure = errno;
        ::close(opened);
        why = failure == EWOULDBLOCK ? "another racer is already running on the data directory " + folder.string()
                                     : "cannot lock " + file.string() + ": " + std::strerror(failure);
        return false;
    }
    fd = opened;
    return true;
}

void DataDirectoryLock::Release() {
    if (fd >= 0) {
        ::close(fd);  // closing drops the flock
        // Keeps a second Release from closing a descriptor number the system has since reused.
        fd = -1;
    }
}

}  // namespace game

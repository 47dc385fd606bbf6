#pragma once

#include <filesystem>
#include <string>

namespace game {

// One game per data directory: two writing one save would lose each other's progress. The lock is
// an flock on "<folder>/.lock", which the system drops with the process, so a crash never leaves
// it held.
class DataDirectoryLock {
public:
    DataDirectoryLock() = default;
    ~DataDirectoryLock();
    DataDirectoryLock(DataDirectoryLock&& other) noexcept;
    DataDirectoryLock& operator=(DataDirectoryLock&& other) noexcept;
    DataDirectoryLock(const DataDirectoryLock&) = delete;
    DataDirectoryLock& operator=(const DataDirectoryLock&) = delete;

    // Takes the lock of `folder` (made when missing). False, with the reason in `why`, when another
    // process holds it or the lock file cannot be made.
    bool Acquire(const std::filesystem::path& folder, std::string& why);
    bool Held() const { return fd >= 0; }
    void Release();

private:
    int fd = -1;
};

}  // namespace game

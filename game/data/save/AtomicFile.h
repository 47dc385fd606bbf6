#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

namespace game {

// Replaces `path` with `bytes` so that a crash at any moment leaves either the old file or the new
// one whole: the bytes go to a temporary file in the same folder, are flushed to the disk, and the
// temporary file is then renamed over `path`. Throws std::system_error naming the path on failure
// (the old file stays and the temporary file is removed).
//
// The temporary file is TemporaryPathFor(path), named after the process, so two processes writing
// one path never share it and a crash leaves at most that one file, replaced by the next write of
// the same process. Writers that may run at the same time on one path inside one process
// (parallel builds) ask for a unique temporary file instead.
enum class TemporaryFile { Fixed, Unique };
void WriteFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                         TemporaryFile temporaryFile = TemporaryFile::Fixed);

// The fixed temporary file: `path` + ".tmp." + the process id.
std::filesystem::path TemporaryPathFor(const std::filesystem::path& path);

}  // namespace game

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
// The temporary file is TemporaryPathFor(path), so a crash leaves at most that one file, replaced
// by the next write. Writers that may run at the same time on one path (parallel builds) ask for a
// unique temporary file instead.
enum class TemporaryFile { Fixed, Unique };
void WriteFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                         TemporaryFile temporaryFile = TemporaryFile::Fixed);

// The fixed temporary file: `path` + ".tmp".
std::filesystem::path TemporaryPathFor(const std::filesystem::path& path);

}  // namespace game

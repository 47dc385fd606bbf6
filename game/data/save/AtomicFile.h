#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

namespace game {

// Replaces `path` with `bytes` so that a crash at any moment leaves either the old file or the new
// one whole: the bytes go to a temporary file in the same folder, are flushed to the disk, and the
// temporary file is then renamed over `path`. Only a regular file, a link (itself, never what it
// leads to) or nothing at `path` is replaced. Throws std::system_error naming the path on failure (the old file stays
// and the temporary file is removed).
//
// The temporary file is TemporaryPrefixFor(path) followed by the process id and a random part,
// created exclusively (never through a link planted at its name, which nobody can guess ahead).
void WriteFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

// `path` + ".tmp.": what every temporary file of `path` starts with, so that the ones a crash left
// can be found and removed.
std::filesystem::path TemporaryPrefixFor(const std::filesystem::path& path);

}  // namespace game

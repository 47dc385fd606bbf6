#pragma once

#include <filesystem>

// The result screens' pictures: the star of the rating window, the title ribbons, the light rays
// behind a new vehicle and the try-again arrow. Writes them into `outDir`, printing each path;
// false when one cannot be written.
bool WriteResultSprites(const std::filesystem::path& outDir);

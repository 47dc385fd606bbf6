#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Writes RGBA8 pixels (rows from the top) as a PNG; false when the file cannot be written.
bool SavePng(const std::string& path, const std::vector<std::uint8_t>& rgba, int width, int height);

}  // namespace engine

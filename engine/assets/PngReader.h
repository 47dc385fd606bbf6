#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace engine {

// The fast way in for the PNGs content ships (8 bits a sample, not interlaced, grey, grey and
// alpha, RGB or RGBA, no transparent colour): libdeflate inflates, rows unfilter four bytes at a
// time. Every other image is left to the general decoder, which gives the same pixels, slower.
struct PngPixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // rows from the top
};

// False (and `into` untouched) for an image this reader leaves to the general decoder; throws
// std::runtime_error with the reason for a PNG of its kinds that is cut short or damaged.
// Thread-safe.
bool ReadCommonPng(std::span<const std::uint8_t> bytes, PngPixels& into);

}  // namespace engine

#include <libdeflate.h>

#include <vector>

#include "engine/assets/PngReader.h"
#include "fuzz/FuzzTargets.h"

// The reference decoder, as Texture2D falls back to it.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO
#include <stb_image.h>

namespace racer_fuzz {
namespace {

std::uint32_t BigEndian(const std::uint8_t* at) {
    return (std::uint32_t{at[0]} << 24) | (std::uint32_t{at[1]} << 16) | (std::uint32_t{at[2]} << 8) | at[3];
}

// The input with every whole chunk's checksum made right, so that mutations get past the checks
// to the header and the rows.
std::vector<std::uint8_t> WithChecksumsMended(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> png(data, data + size);
    for (std::size_t at = 8; at + 12 <= png.size();) {
        const std::uint32_t length = BigEndian(&png[at]);
        if (length > png.size() - at - 12) {
            break;
        }
        const std::uint32_t sum = libdeflate_crc32(0, &png[at + 4], std::size_t{length} + 4);
        for (int i = 0; i < 4; ++i) {
            png[at + 8 + length + i] = static_cast<std::uint8_t>(sum >> (24 - 8 * i));
        }
        at += std::size_t{length} + 12;
    }
    return png;
}

}  // namespace

void Image(const std::uint8_t* input, std::size_t inputSize) {
    const std::vector<std::uint8_t> png = WithChecksumsMended(input, inputSize);
    const std::uint8_t* data = png.data();
    const std::size_t size = png.size();
    engine::PngPixels fast;
    try {
        if (!engine::ReadCommonPng({data, size}, fast)) {
            return;
        }
    } catch (const std::exception&) {
        return;  // refused with its reason
    }
    // What the fast reader decodes, stb_image decodes to the same pixels.
    int width = 0;
    int height = 0;
    int channels = 0;
    stbi_uc* decoded = stbi_load_from_memory(data, static_cast<int>(size), &width, &height, &channels, 4);
    FUZZ_CHECK(decoded != nullptr);
    const std::vector<std::uint8_t> pixels(decoded, decoded + static_cast<std::size_t>(width) * height * 4);
    stbi_image_free(decoded);
    FUZZ_CHECK(width == fast.width && height == fast.height);
    FUZZ_CHECK(pixels == fast.rgba);
}

}  // namespace racer_fuzz

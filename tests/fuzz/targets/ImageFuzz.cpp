#include <libdeflate.h>

#include <memory>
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

void PutChunk(std::vector<std::uint8_t>& png, const char* type, const std::vector<std::uint8_t>& data) {
    std::vector<std::uint8_t> chunk(type, type + 4);
    chunk.insert(chunk.end(), data.begin(), data.end());
    const auto length = static_cast<std::uint32_t>(data.size());
    const std::uint32_t sum = libdeflate_crc32(0, chunk.data(), chunk.size());
    png.insert(png.end(), {std::uint8_t(length >> 24), std::uint8_t(length >> 16), std::uint8_t(length >> 8),
                           std::uint8_t(length)});
    png.insert(png.end(), chunk.begin(), chunk.end());
    png.insert(png.end(),
               {std::uint8_t(sum >> 24), std::uint8_t(sum >> 16), std::uint8_t(sum >> 8), std::uint8_t(sum)});
}

// Input that is not a PNG makes one, so that mutations reach the rows' filters and samples: its first
// byte picks the kind (grey, RGB, grey and alpha, RGBA), the second the width (1 to 64), the rest is
// the inflated rows (a filter byte, then the row), as many whole rows as it holds.
std::vector<std::uint8_t> MadeFrom(const std::uint8_t* data, std::size_t size) {
    if (size < 2) {
        return {};
    }
    static constexpr std::uint8_t kColours[4] = {0, 2, 4, 6};
    static constexpr std::size_t kChannels[4] = {1, 3, 2, 4};
    const std::uint8_t kind = data[0] & 3;
    const std::uint32_t width = data[1] % 64 + 1;
    const std::size_t rowBytes = width * kChannels[kind] + 1;
    const auto height = static_cast<std::uint32_t>((size - 2) / rowBytes);
    if (height == 0) {
        return {};
    }
    const std::unique_ptr<libdeflate_compressor, void (*)(libdeflate_compressor*)> compressor(
        libdeflate_alloc_compressor(1), libdeflate_free_compressor);
    std::vector<std::uint8_t> stream(libdeflate_zlib_compress_bound(compressor.get(), height * rowBytes));
    stream.resize(
        libdeflate_zlib_compress(compressor.get(), data + 2, height * rowBytes, stream.data(), stream.size()));
    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    PutChunk(png, "IHDR",
             {0, 0, 0, std::uint8_t(width), std::uint8_t(height >> 24), std::uint8_t(height >> 16),
              std::uint8_t(height >> 8), std::uint8_t(height), 8, kColours[kind], 0, 0, 0});
    PutChunk(png, "IDAT", stream);
    PutChunk(png, "IEND", {});
    return png;
}

}  // namespace

void Image(const std::uint8_t* input, std::size_t inputSize) {
    const bool isPng = inputSize >= 8 && input[0] == 0x89 && input[1] == 'P';
    const std::vector<std::uint8_t> png = isPng ? WithChecksumsMended(input, inputSize) : MadeFrom(input, inputSize);
    if (png.empty()) {
        return;
    }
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

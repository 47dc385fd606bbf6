/*
 * Builds PNG files byte by byte in many formats and checks that ReadCommonPng and
 * Texture2D::Decode give the same pixels as stb_image, which serves as the reference. MakePng
 * filters the rows, compresses them and wraps them in chunks with valid checksums. The chunk
 * helpers further down take such a file apart again to damage one chosen part, so that each
 * failure can be matched to its own message. The images in the content directory are compared in
 * the same way, and a last test sends a cut file through the asset database.
 */
#include <gtest/gtest.h>
#include <libdeflate.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "ContentFixture.h"
#include "engine/assets/AssetErrors.h"
#include "engine/assets/PngReader.h"
#include "engine/assets/Texture2D.h"

// The reference: the general decoder, as Texture2D falls back to it.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO
#include <stb_image.h>

namespace engine::testing {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Asks for 4 channels, so the result is width * height * 4 bytes whatever the file stores. A
// failed decode is recorded and gives an empty result, which the size check of the caller then
// catches.
Bytes StbPixels(const Bytes& png) {
    int width = 0;
    int height = 0;
    int channels = 0;
    stbi_uc* decoded = stbi_load_from_memory(png.data(), static_cast<int>(png.size()), &width, &height, &channels, 4);
    if (!decoded) {
        ADD_FAILURE() << "stb_image: " << stbi_failure_reason();
        return {};
    }
    Bytes pixels(decoded, decoded + static_cast<std::size_t>(width) * height * 4);
    stbi_image_free(decoded);
    return pixels;
}

// PNG stores its numbers with the high byte first: 300 is written as 00 00 01 2C.
void PutBigEndian(Bytes& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

// The length counts the data alone, while the checksum covers the type and the data. A chunk is
// therefore 12 bytes longer than its data. `type` must have at least 4 characters.
void PutChunk(Bytes& out, const char* type, const Bytes& data) {
    PutBigEndian(out, static_cast<std::uint32_t>(data.size()));
    Bytes typed(type, type + 4);
    typed.insert(typed.end(), data.begin(), data.end());
    out.insert(out.end(), typed.begin(), typed.end());
    PutBigEndian(out, libdeflate_crc32(0, typed.data(), typed.size()));
}

// A small PNG of any kind, every row filtered with the next of the five filters (or `filter`).
struct Kind {
    // The tables below fill these fields by position, so a new field belongs at the end.
    const char* name;
    std::uint8_t colour;  // 0 grey, 2 RGB, 3 palette, 4 grey and alpha, 6 RGBA
    std::uint8_t depth;
    bool interlaced = false;
    bool transparent = false;  // a tRNS chunk
    bool fast = false;         // one of the kinds the fast reader takes
    // 13 is not a multiple of 8, so a row at 1 bit per pixel takes 2 bytes and leaves the last one
    // partly used.
    std::uint32_t width = 13;
    std::uint32_t height = 7;
    // -1 rotates through the filters. A value above 4 is written to the file as it is, to make a
    // row with an unknown filter.
    int filter = -1;
    bool splitData = false;  // two IDAT chunks
};

// A palette pixel is a single index, so it counts as one channel although it stands for a colour.
int ChannelsOf(std::uint8_t colour) {
    return colour == 0 || colour == 3 ? 1 : colour == 4 ? 2 : colour == 2 ? 3 : 4;
}

// a is the byte to the left, b the one above and c the one above left. Filter 4 picks whichever is
// closest to a + b - c, with ties going to a, then b. For a = 10, b = 20, c = 12 the distances are
// 8, 2 and 6, so it predicts 20.
std::uint8_t Predicted(int filter, int a, int b, int c) {
    switch (filter) {
        case 1:
            return static_cast<std::uint8_t>(a);
        case 2:
            return static_cast<std::uint8_t>(b);
        case 3:
            return static_cast<std::uint8_t>((a + b) / 2);
        case 4: {
            const int pa = std::abs(b - c);
            const int pb = std::abs(a - c);
            const int pc = std::abs(a + b - 2 * c);
            return static_cast<std::uint8_t>(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
        }
        default:
            return 0;
    }
}

// The filtered rows of one (sub-)image of `width` × `height` pixels.
void PutRows(Bytes& raw, const Kind& kind, std::uint32_t width, std::uint32_t height, int seed) {
    // Rows are rounded up to whole bytes. The step back to the left neighbour is one whole pixel
    // but at least 1 byte, so for pixels smaller than a byte it is the previous byte.
    const int bits = ChannelsOf(kind.colour) * kind.depth;
    const std::size_t rowBytes = (std::size_t{width} * bits + 7) / 8;
    const std::size_t bpp = std::max(1, bits / 8);
    // The row above the first one counts as zeros.
    Bytes above(rowBytes, 0);
    for (std::uint32_t y = 0; y < height; ++y) {
        Bytes row(rowBytes);
        for (std::size_t x = 0; x < rowBytes; ++x) {
            // Runs, ramps and noise, so every Paeth choice comes up.
            row[x] = static_cast<std::uint8_t>(x % 9 < 3 ? 200 : (x * 37 + y * 101 + seed * 53 + (x * y) % 7 * 29));
        }
        const int filter = kind.filter >= 0 ? kind.filter : static_cast<int>((y + seed) % 5);
        raw.push_back(static_cast<std::uint8_t>(filter));
        for (std::size_t x = 0; x < rowBytes; ++x) {
            const int a = x >= bpp ? row[x - bpp] : 0;
            const int c = x >= bpp ? above[x - bpp] : 0;
            // The difference wraps at 256, as the format expects: a byte of 5 predicted as 10 is
            // stored as 251. An unknown filter stores the bytes unchanged.
            raw.push_back(static_cast<std::uint8_t>(row[x] - (filter > 4 ? 0 : Predicted(filter, a, above[x], c))));
        }
        // The next row is predicted from the original bytes, not from the filtered ones just
        // written.
        above = row;
    }
}

// The output starts at the largest size the compressor may need and is then shrunk to what it
// wrote. The zlib form ends with a checksum of its own, apart from the one of the chunk.
Bytes Deflated(const Bytes& raw) {
    const std::unique_ptr<libdeflate_compressor, void (*)(libdeflate_compressor*)> compressor(
        libdeflate_alloc_compressor(6), libdeflate_free_compressor);
    Bytes out(libdeflate_zlib_compress_bound(compressor.get(), raw.size()));
    out.resize(libdeflate_zlib_compress(compressor.get(), raw.data(), raw.size(), out.data(), out.size()));
    return out;
}

Bytes MakePng(const Kind& kind) {
    Bytes raw;
    if (kind.interlaced) {
        // First column, first row, column step and row step of each interlace pass. At 13 pixels
        // wide, the second pass starts at column 4 and gives (13 + 8 - 1 - 4) / 8 = 2 columns, 4
        // and 12.
        const std::uint32_t passes[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                            {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
        for (int p = 0; p < 7; ++p) {
            const auto [x0, y0, dx, dy] = passes[p];
            const std::uint32_t w = (kind.width + dx - 1 - x0) / dx;
            const std::uint32_t h = (kind.height + dy - 1 - y0) / dy;
            // A pass without pixels adds nothing to the data, not even filter bytes.
            if (w > 0 && h > 0) {
                PutRows(raw, kind, w, h, p);
            }
        }
    } else {
        PutRows(raw, kind, kind.width, kind.height, 0);
    }
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    PutBigEndian(header, kind.width);
    PutBigEndian(header, kind.height);
    // After the size come depth and colour type, then compression and filter method, both 0, and
    // the interlace flag.
    header.insert(header.end(), {kind.depth, kind.colour, 0, 0, static_cast<std::uint8_t>(kind.interlaced)});
    PutChunk(png, "IHDR", header);
    PutChunk(png, "tEXt", Bytes{'C', 'o', 'm', 'm', 'e', 'n', 't', 0, 'h', 'i'});  // skipped by both
    // The palette has to come before the tRNS and IDAT chunks. Its third component wraps at 256,
    // so entry 100 is (100, 155, 188).
    if (kind.colour == 3) {
        Bytes palette;
        for (int i = 0; i < 256; ++i) {
            palette.insert(palette.end(), {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i),
                                           static_cast<std::uint8_t>(i * 7)});
        }
        PutChunk(png, "PLTE", palette);
    }
    if (kind.transparent) {
        // Palette: the first 100 entries' alphas; grey and RGB: the colour of a run (200s).
        PutChunk(png, "tRNS", kind.colour == 3 ? Bytes(100, 77) : Bytes(kind.colour == 0 ? 2 : 6, 200));
    }
    const Bytes stream = Deflated(raw);
    // The compressed stream is cut at an arbitrary byte, so a reader has to join the chunks before
    // it can inflate them.
    const std::size_t half = kind.splitData ? stream.size() / 2 : stream.size();
    PutChunk(png, "IDAT", Bytes(stream.begin(), stream.begin() + static_cast<std::ptrdiff_t>(half)));
    if (kind.splitData) {
        PutChunk(png, "IDAT", Bytes(stream.begin() + static_cast<std::ptrdiff_t>(half), stream.end()));
    }
    PutChunk(png, "IEND", {});
    return png;
}

// The fast reader gives stb_image's pixels for every kind it takes, and leaves every other kind
// to it; Texture2D gives those pixels either way.
TEST(PngReaderTest, EveryKindDecodesToTheGeneralDecodersPixels) {
    // The kinds marked as fast have 8 bits per channel and no palette, interlacing or tRNS chunk.
    // The others differ from them in at least one of these.
    const Kind kinds[] = {
        {"RGBA", 6, 8, false, false, true},
        {"RGB", 2, 8, false, false, true},
        {"grey", 0, 8, false, false, true},
        {"grey and alpha", 4, 8, false, false, true},
        {"RGBA, one pixel wide", 6, 8, false, false, true, 1, 9},
        {"RGB, one pixel", 2, 8, false, false, true, 1, 1},
        {"RGBA in two IDAT chunks", 6, 8, false, false, true, 40, 30, -1, true},
        {"RGBA, all Paeth", 6, 8, false, false, true, 64, 16, 4},
        {"RGB, all average", 2, 8, false, false, true, 31, 9, 3},
        {"palette", 3, 8},
        {"palette with alphas", 3, 8, false, true},
        {"RGB with a transparent colour", 2, 8, false, true},
        {"grey with a transparent level", 0, 8, false, true},
        {"grey, 1 bit", 0, 1},
        {"grey, 4 bits", 0, 4},
        {"RGB, 16 bits", 2, 16},
        {"RGBA, 16 bits", 6, 16},
        {"RGBA, interlaced", 6, 8, true},
        {"grey, interlaced", 0, 8, true},
    };
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        const Bytes png = MakePng(kind);
        const Bytes expected = StbPixels(png);
        // Stops here if the reference decode failed, since comparing with its empty result would
        // say nothing about the fast reader.
        ASSERT_EQ(expected.size(), std::size_t{kind.width} * kind.height * 4);
        PngPixels fast;
        // The result has to match in both directions: taking a kind it should leave to the general
        // decoder is a failure too.
        EXPECT_EQ(ReadCommonPng(png, fast), kind.fast);
        if (kind.fast) {
            EXPECT_EQ(fast.width, static_cast<int>(kind.width));
            EXPECT_EQ(fast.height, static_cast<int>(kind.height));
            EXPECT_TRUE(fast.rgba == expected);
        }
        const std::unique_ptr<Texture2D> texture = Texture2D::Decode(png);
        EXPECT_EQ(texture->width(), static_cast<int>(kind.width));
        EXPECT_TRUE(texture->pixels() == expected);
    }
}

// A file that cannot be opened gives an empty result, not an exception.
Bytes ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Every image the game ships takes the fast way and comes out as stb_image decodes it.
TEST(PngReaderTest, ShippedImagesGiveStbImagesPixels) {
    int images = 0;
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(std::filesystem::path(RACER_SOURCE_DIR) / "content")) {
        if (entry.path().extension() != ".png") {
            continue;
        }
        SCOPED_TRACE(entry.path().string());
        const Bytes png = ReadFile(entry.path());
        PngPixels fast;
        ASSERT_TRUE(ReadCommonPng(png, fast));
        EXPECT_TRUE(fast.rgba == StbPixels(png));
        ++images;
    }
    // Keeps the test from passing when the directory holds few images or none, as the loop would
    // then compare next to nothing.
    EXPECT_GE(images, 40);
}

// `chunkStart` is the offset of the length field, which comes first in a chunk. The bytes are
// widened before the shift, so a high first byte cannot overflow an int.
std::size_t LengthAt(const Bytes& png, std::size_t chunkStart) {
    return (std::size_t{png[chunkStart]} << 24) | (std::size_t{png[chunkStart + 1]} << 16) |
           (std::size_t{png[chunkStart + 2]} << 8) | png[chunkStart + 3];
}

// Finds the first place where the four type letters occur and steps back over the length in front
// of them. The chunk must be present.
std::size_t ChunkAt(const Bytes& png, const char* type) {
    const auto at = std::search(png.begin(), png.end(), type, type + 4);
    return static_cast<std::size_t>(at - png.begin()) - 4;
}

Bytes ChunkData(const Bytes& png, std::size_t chunkStart) {
    const auto data = png.begin() + static_cast<std::ptrdiff_t>(chunkStart + 8);
    return {data, data + static_cast<std::ptrdiff_t>(LengthAt(png, chunkStart))};
}

// 12 is the length, type and checksum around the data, 4 bytes each. The file is taken by value,
// so the caller's copy stays whole.
Bytes WithoutChunk(Bytes png, std::size_t chunkStart) {
    const auto chunk = png.begin() + static_cast<std::ptrdiff_t>(chunkStart);
    png.erase(chunk, chunk + static_cast<std::ptrdiff_t>(12 + LengthAt(png, chunkStart)));
    return png;
}

// The chunk at `chunkStart` with other data and its checksum made again.
Bytes WithChunkData(const Bytes& png, std::size_t chunkStart, const Bytes& data) {
    Bytes chunk;
    // The type is copied from the file as it was, so only the data, its length and the checksum
    // change.
    PutChunk(chunk, std::string(png.begin() + chunkStart + 4, png.begin() + chunkStart + 8).c_str(), data);
    Bytes out = WithoutChunk(png, chunkStart);
    out.insert(out.begin() + static_cast<std::ptrdiff_t>(chunkStart), chunk.begin(), chunk.end());
    return out;
}

// A damaged or cut image fails its decode with what is wrong, never decodes to other pixels.
TEST(PngReaderTest, BrokenImagesFailWithTheReason) {
    const Bytes good = MakePng({"RGBA", 6, 8, false, false, true, 20, 10});
    const std::size_t idat = ChunkAt(good, "IDAT");
    Bytes cut = good;
    cut.resize(good.size() / 2);
    Bytes flipped = good;
    // The chunk's data starts at offset 8, so this flips a bit in its third byte. The chunk's
    // checksum is left as it was and no longer matches.
    flipped[idat + 10] ^= 0x40;
    // Unlike the flipped byte, this data goes back in with a fresh chunk checksum, so the damage
    // gets past that check and is found only when the stream is inflated.
    Bytes badSum = ChunkData(good, idat);
    badSum.back() ^= 1;  // the stream's own checksum
    Bytes taller = ChunkData(good, ChunkAt(good, "IHDR"));
    // The height is in bytes 4 to 7 of the header, high byte first, so this turns 10 rows into 11
    // while the data still holds 10.
    taller[7] = 11;
    Bytes huge = ChunkData(good, ChunkAt(good, "IHDR"));
    huge[2] = huge[6] = 0x3E;  // 15,892 × 15,882: a gigabyte its few bytes cannot hold
    struct Case {
        const char* name;
        Bytes png;
        const char* reason;
    } cases[] = {
        {"cut in half", cut, "PNG file is cut short"},
        {"a byte of IDAT flipped", flipped, "chunk IDAT is damaged"},
        {"the stream's checksum wrong", WithChunkData(good, idat, badSum), "pixel data is damaged"},
        {"taller than its data", WithChunkData(good, ChunkAt(good, "IHDR"), taller), "fewer rows"},
        {"a gigabyte claimed", WithChunkData(good, ChunkAt(good, "IHDR"), huge), "fewer rows"},
        {"an unknown filter", MakePng({"RGBA", 6, 8, false, false, true, 4, 3, 7}), "row 0 has an unknown filter (7)"},
        {"an empty IDAT", WithChunkData(good, idat, {}), "pixel data is damaged"},
        {"no IDAT", WithoutChunk(good, idat), "PNG file has no pixel data"},
        {"not a picture", Bytes{'G', 'I', 'F', '8'}, "image cannot be decoded"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            Texture2D::Decode(c.png);
            ADD_FAILURE() << "decoded";
        } catch (const std::runtime_error& e) {
            // Each message has the common opening and the particular reason, so a file refused on
            // the wrong ground does not pass.
            EXPECT_NE(std::string(e.what()).find("image cannot be decoded"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
        }
    }
}

class PngLoadTest : public ContentFixture {};

// A cut image fails the load that asked for it, naming the file and the reason.
TEST_F(PngLoadTest, ACutImageFailsItsLoad) {
    Bytes png = MakePng({"RGBA", 6, 8, false, false, true, 30, 30});
    // The closing IEND chunk is 12 bytes long, so cutting 20 also takes the checksum of IDAT and
    // the last 4 bytes of its data.
    png.resize(png.size() - 20);
    WriteBytes("Assets/Cut.png", png);
    try {
        AssetDatabase::Load("Assets/Cut.png");
        FAIL() << "a cut image loaded";
    } catch (const AssetLoadError& e) {
        EXPECT_NE(std::string(e.what()).find("Assets/Cut.png"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("PNG file is cut short"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace engine::testing

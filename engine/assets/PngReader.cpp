#include "engine/assets/PngReader.h"

#include <libdeflate.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {
namespace {

constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// The general decoder's limits: a side up to 2^24 pixels, the decoded image below 2 GB.
constexpr std::uint32_t kMaxSide = std::uint32_t{1} << 24;
constexpr std::uint64_t kMaxPixelBytes = 0x7FFFFFFF;

[[noreturn]] void Fail(const std::string& reason) {
    throw std::runtime_error("PNG " + reason);
}

std::uint32_t BigEndian(const std::uint8_t* at) {
    return (std::uint32_t{at[0]} << 24) | (std::uint32_t{at[1]} << 16) | (std::uint32_t{at[2]} << 8) | at[3];
}

constexpr std::uint32_t Tag(const char (&name)[5]) {
    return (std::uint32_t(std::uint8_t(name[0])) << 24) | (std::uint32_t(std::uint8_t(name[1])) << 16) |
           (std::uint32_t(std::uint8_t(name[2])) << 8) | std::uint32_t(std::uint8_t(name[3]));
}

struct Chunk {
    std::uint32_t type = 0;
    std::span<const std::uint8_t> data;
};

// The chunks after the signature, each checked against its length and checksum.
class ChunkReader {
public:
    explicit ChunkReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    Chunk Next() {
        if (bytes_.size() - at_ < 12) {
            Fail("file is cut short");
        }
        const std::uint8_t* start = bytes_.data() + at_;
        const std::uint32_t length = BigEndian(start);
        if (length > bytes_.size() - at_ - 12) {
            Fail("file is cut short");
        }
        const std::uint32_t type = BigEndian(start + 4);
        if (libdeflate_crc32(0, start + 4, std::size_t{length} + 4) != BigEndian(start + 8 + length)) {
            Fail("chunk " + std::string(reinterpret_cast<const char*>(start + 4), 4) + " is damaged (checksum)");
        }
        at_ += std::size_t{length} + 12;
        return {type, bytes_.subspan(static_cast<std::size_t>(start + 8 - bytes_.data()), length)};
    }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t at_ = sizeof(kSignature);
};

struct Header {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::size_t channels = 0;
};

// The header's image when it is one of the kinds read here.
std::optional<Header> CommonHeader(std::span<const std::uint8_t> ihdr) {
    if (ihdr.size() != 13) {
        return std::nullopt;
    }
    const Header header{BigEndian(ihdr.data()), BigEndian(ihdr.data() + 4), 0};
    const std::uint8_t depth = ihdr[8];
    const std::uint8_t colour = ihdr[9];
    const bool plain = ihdr[10] == 0 && ihdr[11] == 0 && ihdr[12] == 0;  // deflate, filters, not interlaced
    const std::size_t channels = colour == 0 ? 1 : colour == 4 ? 2 : colour == 2 ? 3 : colour == 6 ? 4 : 0;
    if (depth != 8 || !plain || channels == 0 || header.width == 0 || header.height == 0 || header.width > kMaxSide ||
        header.height > kMaxSide || std::uint64_t{header.width} * header.height * 4 > kMaxPixelBytes) {
        return std::nullopt;
    }
    return Header{header.width, header.height, channels};
}

std::uint8_t Paeth(int a, int b, int c) {
    const int pa = std::abs(b - c);
    const int pb = std::abs(a - c);
    const int pc = std::abs(a + b - 2 * c);
    if (pa <= pb && pa <= pc) {
        return static_cast<std::uint8_t>(a);
    }
    return static_cast<std::uint8_t>(pb <= pc ? b : c);
}

#if defined(__SSE2__)
// Paeth for four bytes a pixel, one pixel a step in 16-bit lanes; most filtered rows of the
// shipped sprites are Paeth rows.
void PaethRgba(const std::uint8_t* in, const std::uint8_t* prev, std::uint8_t* out, std::size_t size) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i low = _mm_set1_epi16(0xFF);
    __m128i a = zero;
    __m128i c = zero;
    for (std::size_t x = 0; x < size; x += 4) {
        std::int32_t above = 0;
        std::int32_t filtered = 0;
        std::memcpy(&above, prev + x, 4);
        std::memcpy(&filtered, in + x, 4);
        const __m128i b = _mm_unpacklo_epi8(_mm_cvtsi32_si128(above), zero);
        __m128i pa = _mm_sub_epi16(b, c);
        __m128i pb = _mm_sub_epi16(a, c);
        __m128i pc = _mm_add_epi16(pa, pb);
        pa = _mm_max_epi16(pa, _mm_sub_epi16(zero, pa));
        pb = _mm_max_epi16(pb, _mm_sub_epi16(zero, pb));
        pc = _mm_max_epi16(pc, _mm_sub_epi16(zero, pc));
        const __m128i least = _mm_min_epi16(pc, _mm_min_epi16(pa, pb));
        const __m128i takeA = _mm_cmpeq_epi16(pa, least);
        const __m128i takeB = _mm_cmpeq_epi16(pb, least);
        const __m128i bOrC = _mm_or_si128(_mm_and_si128(takeB, b), _mm_andnot_si128(takeB, c));
        const __m128i predicted = _mm_or_si128(_mm_and_si128(takeA, a), _mm_andnot_si128(takeA, bOrC));
        a = _mm_and_si128(_mm_add_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(filtered), zero), predicted), low);
        const std::int32_t pixel = _mm_cvtsi128_si32(_mm_packus_epi16(a, a));
        std::memcpy(out + x, &pixel, 4);
        c = b;
    }
}
#endif

// One row back to its bytes: `prev` is the row above unfiltered (zeros above the first), `out` may
// be `in`. `bpp` is the bytes of a pixel.
void Unfilter(std::uint8_t filter, const std::uint8_t* in, const std::uint8_t* prev, std::uint8_t* out,
              std::size_t size, std::size_t bpp) {
    const std::size_t first = bpp < size ? bpp : size;
    switch (filter) {
        case 0:
            if (out != in) {
                std::memcpy(out, in, size);
            }
            return;
        case 1:
            for (std::size_t x = 0; x < first; ++x) {
                out[x] = in[x];
            }
            for (std::size_t x = bpp; x < size; ++x) {
                out[x] = static_cast<std::uint8_t>(in[x] + out[x - bpp]);
            }
            return;
        case 2:
            for (std::size_t x = 0; x < size; ++x) {
                out[x] = static_cast<std::uint8_t>(in[x] + prev[x]);
            }
            return;
        case 3:
            for (std::size_t x = 0; x < first; ++x) {
                out[x] = static_cast<std::uint8_t>(in[x] + (prev[x] >> 1));
            }
            for (std::size_t x = bpp; x < size; ++x) {
                out[x] = static_cast<std::uint8_t>(in[x] + ((out[x - bpp] + prev[x]) >> 1));
            }
            return;
        default:
            break;
    }
#if defined(__SSE2__)
    if (bpp == 4) {
        PaethRgba(in, prev, out, size);
        return;
    }
#endif
    for (std::size_t x = 0; x < first; ++x) {
        out[x] = static_cast<std::uint8_t>(in[x] + prev[x]);  // Paeth with nothing on the left
    }
    for (std::size_t x = bpp; x < size; ++x) {
        out[x] = static_cast<std::uint8_t>(in[x] + Paeth(out[x - bpp], prev[x], prev[x - bpp]));
    }
}

// Grey, grey and alpha or RGB samples widened to RGBA, as the general decoder widens them.
void Widen(const std::uint8_t* in, std::uint8_t* out, std::size_t width, std::size_t channels) {
    for (std::size_t x = 0; x < width; ++x, in += channels, out += 4) {
        out[0] = in[0];
        out[1] = channels == 3 ? in[1] : in[0];
        out[2] = channels == 3 ? in[2] : in[0];
        out[3] = channels == 2 ? in[1] : 255;
    }
}

using Decompressor = std::unique_ptr<libdeflate_decompressor, void (*)(libdeflate_decompressor*)>;

// Deflate makes at most 258 bytes of two bits.
constexpr std::size_t kMostInflatedPerByte = 1032;

// Inflated rows are scratch: each thread keeps its buffer for the next image (a new one per image
// cost more in page faults than the inflating), unless it grew past a few big images.
constexpr std::size_t kKeptScratchBytes = std::size_t{4} << 20;

struct Scratch {
    Decompressor decompressor{nullptr, libdeflate_free_decompressor};
    std::vector<std::uint8_t> rows;
};

// Gives back a buffer that grew past the kept size, however the decode ends.
struct TrimOnExit {
    Scratch& scratch;
    ~TrimOnExit() {
        if (scratch.rows.size() > kKeptScratchBytes) {
            scratch.rows = {};
        }
    }
};

Scratch& ThreadScratch() {
    thread_local Scratch scratch;
    if (!scratch.decompressor) {
        scratch.decompressor.reset(libdeflate_alloc_decompressor());
        if (!scratch.decompressor) {
            throw std::bad_alloc();
        }
    }
    return scratch;
}

// The IDAT chunks' zlib stream inflated to exactly `size` bytes into `scratch.rows`: a filter byte,
// then a row.
void Inflate(std::span<const std::uint8_t> stream, std::size_t size, Scratch& scratch) {
    // A header claiming more than its data could ever inflate to must not make room for it.
    if (size / kMostInflatedPerByte > stream.size()) {
        Fail("pixel data holds fewer rows than its header says");
    }
    if (scratch.rows.size() < size) {
        scratch.rows = std::vector<std::uint8_t>(size);
    }
    switch (libdeflate_zlib_decompress(scratch.decompressor.get(), stream.data(), stream.size(), scratch.rows.data(),
                                       size, nullptr)) {
        case LIBDEFLATE_SUCCESS:
            return;
        case LIBDEFLATE_SHORT_OUTPUT:
            Fail("pixel data holds fewer rows than its header says");
        case LIBDEFLATE_INSUFFICIENT_SPACE:
            Fail("pixel data holds more than its header says");
        default:
            Fail("pixel data is damaged");
    }
}

PngPixels Unfiltered(const Header& header, std::uint8_t* raw) {
    const std::size_t width = header.width;
    const std::size_t rowBytes = width * header.channels;
    PngPixels image{static_cast<int>(header.width), static_cast<int>(header.height), {}};
    image.rgba.resize(width * header.height * 4);
    const std::vector<std::uint8_t> zeros(rowBytes, 0);
    for (std::size_t y = 0; y < header.height; ++y) {
        std::uint8_t* in = raw + y * (rowBytes + 1) + 1;
        const std::uint8_t filter = in[-1];
        if (filter > 4) {
            Fail("row " + std::to_string(y) + " has an unknown filter (" + std::to_string(filter) + ")");
        }
        std::uint8_t* out = image.rgba.data() + y * width * 4;
        if (header.channels == 4) {
            Unfilter(filter, in, y == 0 ? zeros.data() : out - width * 4, out, rowBytes, 4);
        } else {
            Unfilter(filter, in, y == 0 ? zeros.data() : in - (rowBytes + 1), in, rowBytes, header.channels);
            Widen(in, out, width, header.channels);
        }
    }
    return image;
}

bool IsCritical(std::uint32_t type) {
    return (type & 0x20000000) == 0;  // the first letter is upper case
}

}  // namespace

bool ReadCommonPng(std::span<const std::uint8_t> bytes, PngPixels& into) {
    if (bytes.size() < sizeof(kSignature) || std::memcmp(bytes.data(), kSignature, sizeof(kSignature)) != 0) {
        return false;
    }
    ChunkReader chunks(bytes);
    const Chunk ihdr = chunks.Next();
    if (ihdr.type != Tag("IHDR")) {
        return false;  // the general decoder names what is wrong
    }
    const std::optional<Header> header = CommonHeader(ihdr.data);
    if (!header) {
        return false;
    }
    std::vector<std::span<const std::uint8_t>> parts;
    for (Chunk chunk = chunks.Next(); chunk.type != Tag("IEND"); chunk = chunks.Next()) {
        if (chunk.type == Tag("IDAT")) {
            parts.push_back(chunk.data);
        } else if (IsCritical(chunk.type) || chunk.type == Tag("tRNS")) {
            return false;  // a palette, a transparent colour or a chunk only the general decoder knows
        }
    }
    if (parts.empty()) {
        Fail("file has no pixel data");
    }
    std::vector<std::uint8_t> joined;
    if (parts.size() > 1) {
        for (const std::span<const std::uint8_t> part : parts) {
            joined.insert(joined.end(), part.begin(), part.end());
        }
    }
    const std::span<const std::uint8_t> stream = parts.size() > 1 ? std::span<const std::uint8_t>(joined) : parts[0];
    const std::size_t rawSize = std::size_t{header->height} * (std::size_t{header->width} * header->channels + 1);
    Scratch& scratch = ThreadScratch();
    const TrimOnExit trim{scratch};
    Inflate(stream, rawSize, scratch);
    into = Unfiltered(*header, scratch.rows.data());
    return true;
}

}  // namespace engine

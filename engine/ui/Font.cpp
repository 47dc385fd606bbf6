/*
 * Loads TrueType faces through stb_truetype and packs their glyphs into a texture that text meshes
 * sample. Get resolves a name to a face that stays loaded. GetGlyph then serves cached glyphs or
 * rasterises new ones onto the current shelf, a row of glyphs in the atlas, and marks the atlas
 * dirty until ApplyAtlas passes the pixels on. A full atlas is wiped by StartOver, so glyph
 * references and UVs taken before generation() changed no longer hold.
 */
#include "engine/ui/Font.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/assets/Texture2D.h"
#include "engine/core/Debug.h"

// Private copy of the rasteriser: static functions cannot clash with another user of stb_truetype.
#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb_truetype.h>
#pragma GCC diagnostic pop

namespace engine {
namespace {

constexpr int kAtlasSize = 1024;
constexpr const char* kDefaultFace = "DejaVuSans-Bold";
constexpr const char* kFontRoots[] = {"/usr/share/fonts/truetype", "/usr/share/fonts"};

// Owns the loaded faces. Nothing here erases an entry, so the raw pointers Get hands out stay good
// until static destruction.
std::map<std::string, std::unique_ptr<Font>, std::less<>>& Faces() {
    static std::map<std::string, std::unique_ptr<Font>, std::less<>> faces;
    return faces;
}

// An existing .ttf path is taken as it is; otherwise the roots are walked in order and the first
// match wins. The error_code overloads make an unreadable directory end that root's walk instead
// of throwing. An empty path means not found.
std::filesystem::path FindFontFile(std::string_view name) {
    std::error_code ec;
    std::filesystem::path direct(name);
    if (direct.extension() == ".ttf" && std::filesystem::is_regular_file(direct, ec)) {
        return direct;
    }
    const std::string file = std::string(name) + ".ttf";
    for (const char* root : kFontRoots) {
        if (!std::filesystem::is_directory(root, ec)) {
            continue;
        }
        for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
            if (it->path().filename() == file) {
                return it->path();
            }
        }
    }
    return {};
}

// A file that cannot be opened gives an empty vector, which Get treats like a missing font.
std::vector<unsigned char> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

struct Font::Face {
    stbtt_fontinfo info{};
};

Font::Font(std::string name, std::vector<unsigned char> data)
    : name_(std::move(name)),
      data_(std::move(data)),
      face_(std::make_unique<Face>()),
      atlas_(std::make_unique<Texture2D>(kAtlasSize, kAtlasSize)) {
    // stb_truetype keeps a pointer into data_ instead of copying it, so data_ must not be changed
    // or freed while face_ is in use.
    stbtt_InitFont(&face_->info, data_.data(), stbtt_GetFontOffsetForIndex(data_.data(), 0));
    StartOver();
}

// Defined here because the unique_ptr members need Face and Texture2D to be complete types when
// they are destroyed.
Font::~Font() = default;

Font* Font::Get(std::string_view name) {
    // Names resolve once, to a face of their own or to the default one.
    static std::map<std::string, Font*, std::less<>> resolved;
    // Failures are remembered too, nullptr included: each name searches the disk and logs at most
    // once, and a font installed later is not noticed.
    if (auto it = resolved.find(name); it != resolved.end()) {
        return it->second;
    }
    const std::filesystem::path file = name.empty() ? std::filesystem::path() : FindFontFile(name);
    std::vector<unsigned char> data = file.empty() ? std::vector<unsigned char>() : ReadFile(file);
    Font* font = nullptr;
    if (!data.empty() && stbtt_GetFontOffsetForIndex(data.data(), 0) >= 0) {
        auto owned = std::unique_ptr<Font>(new Font(std::string(name), std::move(data)));
        font = owned.get();
        Faces().emplace(std::string(name), std::move(owned));
    } else if (name != kDefaultFace) {
        if (!name.empty()) {
            Debug::LogWarning("font '" + std::string(name) + "' not found; using " + kDefaultFace);
        }
        // Recurses one level at most, since the default name itself never enters this branch.
        font = Get(kDefaultFace);
    } else {
        Debug::LogError("no TrueType font found for the UI");
    }
    resolved.emplace(std::string(name), font);
    return font;
}

Font* Font::Default() {
    return Get(kDefaultFace);
}

float Font::ScaleFor(float pixelSize) const {
    // pixelSize is the size of the em square, not the height from ascent to descent.
    return stbtt_ScaleForMappingEmToPixels(&face_->info, pixelSize);
}

Font::Metrics Font::GetMetrics(float pixelSize) const {
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&face_->info, &ascent, &descent, &lineGap);
    const float scale = ScaleFor(pixelSize);
    return {ascent * scale, descent * scale, lineGap * scale};
}

float Font::Kerning(std::uint32_t a, std::uint32_t b, float pixelSize) const {
    return stbtt_GetCodepointKernAdvance(&face_->info, static_cast<int>(a), static_cast<int>(b)) * ScaleFor(pixelSize);
}

void Font::StartOver() {
    // White everywhere, so filtering at glyph edges never darkens them; coverage lives in alpha.
    // One row texel by texel, then copies of it.
    constexpr std::uint8_t kClearTexel[4] = {255, 255, 255, 0};
    std::vector<std::uint8_t>& pixels = atlas_->pixels();
    const std::size_t row = std::size_t{kAtlasSize} * 4;
    for (std::size_t i = 0; i < row; i += 4) {
        std::memcpy(&pixels[i], kClearTexel, sizeof kClearTexel);
    }
    for (std::size_t offset = row; offset + row <= pixels.size(); offset += row) {
        std::memcpy(&pixels[offset], pixels.data(), row);
    }
    // The cached UVs point into the pixels just wiped, so the cache has to go with them.
    glyphs_.clear();
    // Starting at 1 leaves a clear texel along the edge, as the + 1 steps in GetGlyph do between
    // glyphs, so filtering does not pick up a neighbour.
    shelfX_ = shelfY_ = 1;
    shelfHeight_ = 0;
    ++generation_;
    dirty_ = true;
}

const Font::Glyph& Font::GetGlyph(std::uint32_t codepoint, float pixelSize) {
    // Sizes are cached as whole pixels, so 15.6 and 16 share one entry; anything smaller counts as
    // 1.
    const int size = std::max(1, static_cast<int>(std::lround(pixelSize)));
    const auto key = std::make_pair(codepoint, size);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) {
        return it->second;
    }
    Glyph glyph;
    const float scale = ScaleFor(static_cast<float>(size));
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&face_->info, static_cast<int>(codepoint), &advance, &bearing);
    glyph.advance = advance * scale;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetCodepointBitmapBox(&face_->info, static_cast<int>(codepoint), scale, scale, &x0, &y0, &x1, &y1);
    const int w = x1 - x0;
    const int h = y1 - y0;
    // Blank glyphs such as a space, and ones too big for the atlas, skip this block: they are
    // cached with their advance but valid stays false.
    if (w > 0 && h > 0 && w < kAtlasSize - 2 && h < kAtlasSize - 2) {
        if (shelfX_ + w + 1 >= kAtlasSize) {
            shelfX_ = 1;
            shelfY_ += shelfHeight_ + 1;
            shelfHeight_ = 0;
        }
        if (shelfY_ + h + 1 >= kAtlasSize) {
            StartOver();
            // Ends after one retry: w and h are at most 1021 here, and 1 + 1021 + 1 is below 1024,
            // so the glyph fits an empty atlas.
            return GetGlyph(codepoint, pixelSize);
        }
        std::vector<unsigned char> bitmap(static_cast<std::size_t>(w * h));
        stbtt_MakeCodepointBitmap(&face_->info, bitmap.data(), w, h, w, scale, scale, static_cast<int>(codepoint));
        auto& pixels = atlas_->pixels();
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                // Only alpha is written, leaving the colour white. The texel at (1, 1) has its
                // alpha at (1 * 1024 + 1) * 4 + 3 = 4103.
                pixels[(static_cast<std::size_t>(shelfY_ + y) * kAtlasSize + shelfX_ + x) * 4 + 3] =
                    bitmap[static_cast<std::size_t>(y * w + x)];
            }
        }
        const float texel = 1.0f / kAtlasSize;
        // The rasteriser's y runs down from the baseline, so the box is flipped: y0 = -12 and y1 =
        // 3 become min.y = -3 and max.y = 12.
        glyph.min = Vector2(static_cast<float>(x0), static_cast<float>(-y1));
        glyph.max = Vector2(static_cast<float>(x1), static_cast<float>(-y0));
        // Atlas rows run from the top; uv (0, 0) is the bottom-left.
        glyph.uvMin = Vector2(shelfX_ * texel, 1.0f - (shelfY_ + h) * texel);
        glyph.uvMax = Vector2((shelfX_ + w) * texel, 1.0f - shelfY_ * texel);
        glyph.valid = true;
        shelfX_ += w + 1;
        shelfHeight_ = std::max(shelfHeight_, h);
        dirty_ = true;
    }
    // Map insertions leave references intact, so the result holds until the next StartOver.
    return glyphs_.emplace(key, glyph).first->second;
}

void Font::ApplyAtlas() {
    if (dirty_) {
        dirty_ = false;
        atlas_->Apply();
    }
}

std::vector<std::uint32_t> Font::DecodeUtf8(std::string_view text) {
    std::vector<std::uint32_t> out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // Counts the continuation bytes the lead byte announces; -1 marks a byte that cannot start
        // a sequence.
        const int extra = lead < 0x80           ? 0
                          : (lead >> 5) == 0x6  ? 1
                          : (lead >> 4) == 0xE  ? 2
                          : (lead >> 3) == 0x1E ? 3
                                                : -1;
        // The mask keeps the lead's payload bits, 0x0F for two extra bytes. E2 82 AC goes 0x2,
        // 0x82, 0x20AC.
        std::uint32_t cp = extra <= 0 ? lead : (lead & (0x3Fu >> extra));
        bool ok = extra >= 0 && i + static_cast<std::size_t>(extra) < text.size();
        for (int k = 1; ok && k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            ok = (next & 0xC0) == 0x80;
            cp = (cp << 6) | (next & 0x3Fu);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            // Skips just one byte, so a good character after a broken sequence survives: C3 41
            // reads as U+FFFD, then 'A'.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

}  // namespace engine

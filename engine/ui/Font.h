#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vector2.h"

namespace engine {

class Texture2D;

// A TrueType face whose glyphs are rasterised on demand, at the pixel size they are drawn at, into
// one shared atlas texture (white, coverage in alpha). When the atlas is full it starts over; the
// glyphs then come back as they are asked for again.
class Font {
public:
    struct Glyph {
        bool valid = false;
        // Bitmap box relative to the pen on the baseline, pixels, y up.
        Vector2 min;
        Vector2 max;
        Vector2 uvMin;
        Vector2 uvMax;
        float advance = 0.0f;  // pixels
    };
    struct Metrics {
        float ascent = 0.0f;   // pixels above the baseline
        float descent = 0.0f;  // pixels below it (negative)
        float lineGap = 0.0f;
    };

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // The face named `name` (a file name without ".ttf" among the system's TrueType fonts, or a
    // path to a .ttf file), loaded once; the default face when it is not found. nullptr only when no
    // face at all can be read.
    static Font* Get(std::string_view name);
    // The bold sans face every system here has.
    static Font* Default();

    const std::string& name() const { return name_; }
    Texture2D* atlas() const { return atlas_.get(); }
    // Changes whenever the atlas started over.
    int generation() const { return generation_; }

    Metrics GetMetrics(float pixelSize) const;
    // Rasterises the glyph into the atlas when it is not there yet.
    const Glyph& GetGlyph(std::uint32_t codepoint, float pixelSize);
    float Kerning(std::uint32_t a, std::uint32_t b, float pixelSize) const;
    // Raises the atlas's version when glyphs were added since the last call (drawing calls it).
    void ApplyAtlas();

    // Decodes UTF-8; malformed bytes read as U+FFFD.
    static std::vector<std::uint32_t> DecodeUtf8(std::string_view text);

private:
    Font(std::string name, std::vector<unsigned char> data);
    float ScaleFor(float pixelSize) const;
    void StartOver();

    struct Face;
    std::string name_;
    std::vector<unsigned char> data_;
    std::unique_ptr<Face> face_;
    std::unique_ptr<Texture2D> atlas_;
    std::map<std::pair<std::uint32_t, int>, Glyph> glyphs_;
    int shelfX_ = 1;
    int shelfY_ = 1;
    int shelfHeight_ = 0;
    int generation_ = 0;
    bool dirty_ = false;
};

}  // namespace engine

/*
 * Turns a string into textured quads. The text is decoded to code points, broken into lines,
 * placed glyph by glyph in pixels, then scaled back to canvas units when the quads are added.
 * Layout runs in pixels because glyphs are fetched at the pixel size they will cover. Measuring
 * and drawing share one line breaker and one way of adding advances and kerning, so the widths
 * used for alignment match the pen's steps. The font is looked up on first need and kept until the
 * face name is set again.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/assets/Texture2D.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

struct Line {
    std::size_t begin = 0;
    std::size_t end = 0;  // exclusive
    float width = 0.0f;
};

// Kerning belongs to a pair, so the last code point, which has no follower, gets its plain
// advance.
float Advance(Font& font, const std::vector<std::uint32_t>& cps, std::size_t i, float px) {
    float a = font.GetGlyph(cps[i], px).advance;
    if (i + 1 < cps.size()) {
        a += font.Kerning(cps[i], cps[i + 1], px);
    }
    return a;
}

// The last glyph of the range takes no kerning, since whatever follows it is not on this line.
// "AV" measures as A's advance, the A-V kerning and V's plain advance.
float Measure(Font& font, const std::vector<std::uint32_t>& cps, std::size_t begin, std::size_t end, float px) {
    float w = 0.0f;
    for (std::size_t i = begin; i < end; ++i) {
        w += i + 1 < end ? Advance(font, cps, i, px) : font.GetGlyph(cps[i], px).advance;
    }
    return w;
}

// Lines in pixels at size `px`; `maxWidth` < 0 means no wrapping.
std::vector<Line> BreakLines(Font& font, const std::vector<std::uint32_t>& cps, float px, float maxWidth) {
    std::vector<Line> lines;
    std::size_t start = 0;
    // Runs one step past the last code point so that the end of the text closes a paragraph just
    // as '\n' does. "a\n" gives [0, 1) and the empty [2, 2), so blank lines still take up height.
    for (std::size_t i = 0; i <= cps.size(); ++i) {
        if (i < cps.size() && cps[i] != '\n') {
            continue;
        }
        // One paragraph [start, i): greedy breaks at spaces.
        std::size_t lineStart = start;
        while (true) {
            std::size_t lineEnd = i;
            // With glyphs 10 wide and maxWidth 60, "aaa bbb cc" measures 100. Its spaces at 3 and
            // 7 leave 30 and 70 before them, so the line ends at 3 and the next starts at 4, where
            // "bbb cc" fits at exactly 60.
            if (maxWidth >= 0.0f && Measure(font, cps, lineStart, i, px) > maxWidth) {
                std::size_t lastSpace = std::string::npos;
                for (std::size_t k = lineStart; k < i; ++k) {
                    if (cps[k] == ' ' && Measure(font, cps, lineStart, k, px) <= maxWidth) {
                        lastSpace = k;
                    }
                }
                // A space that opens the line is no break point: breaking there would add an empty
                // line.
                if (lastSpace != std::string::npos && lastSpace > lineStart) {
                    lineEnd = lastSpace;
                }
            }
            lines.push_back({lineStart, lineEnd, Measure(font, cps, lineStart, lineEnd, px)});
            if (lineEnd >= i) {
                break;
            }
            lineStart = lineEnd + 1;  // the space that broke the line is dropped
        }
        start = i + 1;
    }
    return lines;
}

}  // namespace

// Dropping the cached font makes the next font() call look up the new name.
void Text::SetFontName(std::string name) {
    fontName_ = std::move(name);
    font_ = nullptr;
}

Font* Text::font() const {
    if (!font_) {
        font_ = fontName_.empty() ? Font::Default() : Font::Get(fontName_);
    }
    return font_;
}

const Texture2D* Text::mainTexture() const {
    Font* f = font();
    return f ? f->atlas() : nullptr;
}

Vector2 Text::PreferredSize() const {
    Font* f = font();
    if (!f || text_.empty()) {
        return Vector2::zero();
    }
    const auto cps = Font::DecodeUtf8(text_);
    const auto lines = BreakLines(*f, cps, fontSize_, -1.0f);
    float width = 0.0f;
    for (const Line& line : lines) {
        width = std::max(width, line.width);
    }
    // Each line counts a full line gap here, the last included, while PopulateMesh leaves the last
    // one out of its block height.
    const Font::Metrics m = f->GetMetrics(fontSize_);
    return Vector2(width, (m.ascent - m.descent + m.lineGap) * lineSpacing_ * static_cast<float>(lines.size()));
}

void Text::PopulateMesh(UIMesh& mesh, float pixelsPerUnit) {
    Font* f = font();
    const RectTransform* rect = rectTransform();
    if (!f || !rect || text_.empty() || pixelsPerUnit <= 0.0f) {
        return;
    }
    const float px = fontSize_ * pixelsPerUnit;
    if (px < 1.0f) {
        return;
    }
    const Rect r = rect->rect();
    const auto cps = Font::DecodeUtf8(text_);
    const std::vector<Line> lines = BreakLines(*f, cps, px, wrap_ ? r.width * pixelsPerUnit : -1.0f);
    const Font::Metrics m = f->GetMetrics(px);
    const float lineHeight = (m.ascent - m.descent + m.lineGap) * lineSpacing_;
    const float blockHeight = lineHeight * static_cast<float>(lines.size()) - m.lineGap * lineSpacing_;
    // TextAnchor's values are laid out in rows of three, and this arithmetic depends on it:
    // MiddleRight = 5 gives column 2 and row 1.
    const int column = static_cast<int>(alignment_) % 3;
    const int row = static_cast<int>(alignment_) / 3;
    const float top = r.yMax() * pixelsPerUnit;
    const float height = r.height * pixelsPerUnit;
    // Y points up and blockTop is the upper edge of the text. With top 100, height 100 and a block
    // of 40, the rows start at 100, 70 and 40.
    const float blockTop = row == 0 ? top : row == 1 ? top - (height - blockHeight) * 0.5f : top - height + blockHeight;
    const float inv = 1.0f / pixelsPerUnit;

    // Pen positions first, so the outline pass and the fill pass share them.
    struct Placed {
        Font::Glyph glyph;  // a copy: the atlas may start over while the text is laid out
        float x;
        float y;
    };
    std::vector<Placed> placed;
    float baseline = blockTop - m.ascent;
    for (const Line& line : lines) {
        const float left = r.xMin() * pixelsPerUnit;
        const float width = r.width * pixelsPerUnit;
        float x = column == 0 ? left : column == 1 ? left + (width - line.width) * 0.5f : left + width - line.width;
        // Whole pixels keep glyph edges crisp.
        x = std::round(x);
        // Only the copy is rounded; baseline keeps its fraction, so rounding errors don't add up
        // over many lines.
        const float y = std::round(baseline);
        for (std::size_t i = line.begin; i < line.end; ++i) {
            const Font::Glyph& g = f->GetGlyph(cps[i], px);
            if (g.valid) {
                placed.push_back({g, x, y});
            }
            x += i + 1 < line.end ? Advance(*f, cps, i, px) : g.advance;
        }
        baseline -= lineHeight;
    }
    f->ApplyAtlas();
    auto emit = [&](float dx, float dy, const Color& c) {
        for (const Placed& p : placed) {
            const Vector2 min((p.x + p.glyph.min.x + dx) * inv, (p.y + p.glyph.min.y + dy) * inv);
            const Vector2 max((p.x + p.glyph.max.x + dx) * inv, (p.y + p.glyph.max.y + dy) * inv);
            mesh.AddQuad(min, max, p.glyph.uvMin, p.glyph.uvMax, c);
        }
    };
    if (outlineWidth_ > 0.0f) {
        // At least one pixel, so a thin outline doesn't round away at small scales.
        const float o = std::max(1.0f, outlineWidth_ * pixelsPerUnit);
        Color c = outlineColor_;
        // Fading the text fades its outline too.
        c.a *= color().a;
        for (int k = 0; k < 8; ++k) {
            // Steps of 45 degrees. With o = 2 the offsets are (2, 0), (1, 1), (0, 2) and so on
            // around the glyph.
            const float angle = static_cast<float>(k) * 0.785398f;
            emit(std::round(std::cos(angle) * o), std::round(std::sin(angle) * o), c);
        }
    }
    emit(0.0f, 0.0f, color());
}

}  // namespace engine

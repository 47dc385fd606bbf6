#pragma once

#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

class Font;

enum class TextAnchor {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8,
};

// A UTF-8 text laid out in its rectangle: lines break at '\n' and, with wrapping, at the last space
// that keeps a line inside the width. Glyphs are rasterised at the size they cover on the target,
// so text stays sharp at any screen size. An outline draws the text in the outline colour around
// the glyphs first (white text with a dark outline reads over the world).
class Text : public Graphic {
public:
    const std::string& text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    // A face name (see Font::Get); empty for the default face.
    const std::string& fontName() const { return fontName_; }
    void SetFontName(std::string name);
    // Em size in canvas units.
    float fontSize() const { return fontSize_; }
    void SetFontSize(float size) { fontSize_ = size; }
    TextAnchor alignment() const { return alignment_; }
    void SetAlignment(TextAnchor alignment) { alignment_ = alignment; }
    bool wrap() const { return wrap_; }
    void SetWrap(bool wrap) { wrap_ = wrap; }
    float lineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float spacing) { lineSpacing_ = spacing; }
    const Color& outlineColor() const { return outlineColor_; }
    void SetOutlineColor(const Color& color) { outlineColor_ = color; }
    // Canvas units; 0 draws no outline.
    float outlineWidth() const { return outlineWidth_; }
    void SetOutlineWidth(float width) { outlineWidth_ = width; }

    Font* font() const;
    const Texture2D* mainTexture() const override;
    void PopulateMesh(UIMesh& mesh, float pixelsPerUnit) override;
    // Width and height the text needs at one pixel per unit, without wrapping.
    Vector2 PreferredSize() const;

private:
    std::string text_;
    std::string fontName_;
    mutable Font* font_ = nullptr;
    float fontSize_ = 40.0f;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    bool wrap_ = true;
    float lineSpacing_ = 1.0f;
    Color outlineColor_ = Color::black();
    float outlineWidth_ = 0.0f;
};

}  // namespace engine

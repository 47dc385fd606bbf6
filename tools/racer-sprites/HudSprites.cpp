// The race HUD's and the guide's sprites: an icon per vehicle (loaded by the game as "car/" +
// the car table's IconName), the vehicle buttons' round backgrounds, the progress bar's cars and
// finish flag, the guide's pointing hand, and the perfect and wrong hints written in the UI face.

#include <cstdio>
#include <fstream>
#include <iterator>

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb_truetype.h>
#pragma GCC diagnostic pop

#include "SpriteKit.h"

namespace sprites {
namespace {

constexpr unsigned kNavy = 0x14204A;
constexpr const char* kFontFile = "/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf";

// Perfect hints: one per perfect change in a row, as many as the longest level can count.
constexpr int kPerfectHints = 16;

// The mask grown by about `radius` pixels, with a soft edge: outlines.
Mask Grow(const Mask& m, int radius) {
    Mask blurred = Blur(m, radius);
    for (float& v : blurred.v) {
        v = std::clamp(v * 3.0f, 0.0f, 1.0f);
    }
    return blurred;
}

// The vehicle's side view fitted into a `size` box (the shapes are drawn in a 256 box).
Mask VehicleMask(const Silhouette& shape, int size, float scale, bool withCuts) {
    Mask car(size, size);
    const float k = 256.0f / size / scale;
    auto fit = [k, size](const Inside& in) {
        return [in, k, size](float x, float y) { return in((x - size / 2.0f) * k + 132, (y - size / 2.0f) * k + 136); };
    };
    for (const Inside& in : shape.add) Paint(car, fit(in));
    if (withCuts) {
        for (const Inside& in : shape.cut) Paint(car, fit(in), true);
        for (const Inside& in : shape.over) Paint(car, fit(in));
    }
    return car;
}

// The vehicle in its own colours with a dark outline; cut-outs (windows, rims) show the outline
// colour, a light band along the top gives it shine.
Image VehicleIcon(const VehicleLook& look, int size) {
    Image img(size, size);
    const Silhouette shape = look.shape();
    const Mask hull = VehicleMask(shape, size, 0.86f, false);
    const Mask body = VehicleMask(shape, size, 0.86f, true);
    const int edge = std::max(2, size / 40);
    const Mask outline = Grow(hull, edge);
    img.Composite(Blur(outline, edge * 2), Hex(0x000000, 0.35f), 0, edge * 2);
    img.Composite(outline, Hex(kNavy));
    img.Composite(body, Vertical(Hex(look.light), Hex(look.dark), size * 0.25f, size * 0.8f));
    Mask shine(size, size);
    for (std::size_t i = 0; i < shine.v.size(); ++i) {
        const int y = static_cast<int>(i) / size;
        shine.v[i] = y < size * 0.52f ? body.v[i] * 0.28f : 0.0f;
    }
    img.Composite(shine, Hex(0xFFFFFF));
    return img;
}

// A round button background: a white rim around a disc, with a soft shadow; the selected one
// glows in the accent colour.
Image SlotBackground(bool selected) {
    constexpr int size = 256;
    Image img(size, size);
    Mask disc(size, size);
    Paint(disc, Circle(128, 124, 112));
    if (selected) {
        img.Composite(Blur(disc, 10), Hex(0xFFC34A, 0.85f), 0, 0);
    }
    img.Composite(Blur(disc, 6), Hex(0x0B1530, 0.45f), 0, 6);
    img.Composite(disc, Hex(0xFFFFFF));
    Mask face(size, size);
    Paint(face, Circle(128, 124, 100));
    if (selected) {
        img.Composite(face, Vertical(Hex(0xFFD36A), Hex(0xFF8A1E), 24, 224));
    } else {
        img.Composite(face, Vertical(Hex(0x3A4C86, 0.95f), Hex(0x1C2652, 0.95f), 24, 224));
    }
    Mask shine(size, size);
    Paint(shine, [](float x, float y) { return Circle(128, 124, 96)(x, y) && !Circle(128, 160, 112)(x, y); });
    img.Composite(shine, Hex(0xFFFFFF, 0.18f));
    return img;
}

// A small side view of a car for the progress bar, white-edged so it reads over the bar.
Image ProgressCar(unsigned light, unsigned dark) {
    constexpr int size = 128;
    Image img(size, size);
    const Silhouette shape = VehicleLooks().front().shape();
    const Mask hull = VehicleMask(shape, size, 1.0f, false);
    const Mask body = VehicleMask(shape, size, 1.0f, true);
    const Mask outline = Grow(hull, 4);
    img.Composite(Blur(outline, 5), Hex(0x000000, 0.4f), 0, 4);
    img.Composite(outline, Hex(0xFFFFFF));
    img.Composite(body, Vertical(Hex(light), Hex(dark), 40, 100));
    return img;
}

Image FinishFlag() {
    constexpr int size = 128;
    Image img(size, size);
    Mask pole(size, size);
    Paint(pole, RoundRect(22, 12, 32, 118, 4));
    Mask cloth(size, size);
    Paint(cloth, Polygon({{32, 16}, {112, 22}, {108, 72}, {32, 66}}));
    Mask all(size, size);
    for (std::size_t i = 0; i < all.v.size(); ++i) all.v[i] = std::max(pole.v[i], cloth.v[i]);
    img.Composite(Grow(all, 4), Hex(kNavy));
    img.Composite(pole, Hex(0xE8ECF5));
    img.Composite(cloth, [](int x, int y) {
        const bool dark = ((x - 32) / 16 + y / 16) % 2 == 0;
        return dark ? Hex(0x1B1F2A) : Hex(0xFFFFFF);
    });
    return img;
}

// A white glove pointing up, for the guide's highlighted button.
Image GuideHand() {
    constexpr int size = 256;
    Image img(size, size);
    Mask hand(size, size);
    Paint(hand, RoundRect(96, 20, 138, 150, 21));    // index finger
    Paint(hand, RoundRect(84, 112, 206, 226, 36));   // palm
    Paint(hand, RoundRect(136, 96, 170, 150, 17));   // middle finger, bent
    Paint(hand, RoundRect(166, 106, 198, 156, 16));  // ring finger, bent
    Paint(hand, Segment(96, 170, 52, 128, 18));      // thumb
    Mask folds(size, size);
    Paint(folds, Segment(140, 150, 140, 132, 2.5f));
    Paint(folds, Segment(170, 156, 170, 140, 2.5f));
    Paint(folds, RoundRect(112, 230, 190, 250, 8));  // cuff
    Mask all(size, size);
    for (std::size_t i = 0; i < all.v.size(); ++i) all.v[i] = std::max(hand.v[i], folds.v[i]);
    img.Composite(Blur(Grow(all, 7), 8), Hex(0x000000, 0.35f), 4, 8);
    img.Composite(Grow(all, 7), Hex(kNavy));
    img.Composite(hand, Vertical(Hex(0xFFFFFF), Hex(0xDDE3EE), 20, 226));
    Mask cuff(size, size);
    Paint(cuff, RoundRect(112, 230, 190, 250, 8));
    img.Composite(cuff, Hex(0xFFB23E));
    Mask lines(size, size);
    Paint(lines, Segment(140, 150, 140, 132, 2.5f));
    Paint(lines, Segment(170, 156, 170, 140, 2.5f));
    img.Composite(lines, Hex(0x8C96AA));
    return img;
}

// Text in the UI face, centred in the mask, shrunk to fit its width.
class Face {
public:
    Face() {
        std::ifstream in(kFontFile, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
        ok = !bytes.empty() && stbtt_InitFont(&font, bytes.data(), stbtt_GetFontOffsetForIndex(bytes.data(), 0)) != 0;
        if (!ok) std::fprintf(stderr, "racer-sprites: no font at %s: hints without text\n", kFontFile);
    }

    Mask Write(const std::string& text, int w, int h, float pixelHeight) {
        Mask m(w, h);
        if (!ok) return m;
        float scale = stbtt_ScaleForPixelHeight(&font, pixelHeight);
        float width = Width(text, scale);
        if (width > w * 0.9f) {
            scale *= w * 0.9f / width;
            width = Width(text, scale);
        }
        int ascent = 0, descent = 0, gap = 0;
        stbtt_GetFontVMetrics(&font, &ascent, &descent, &gap);
        const float baseline = h / 2.0f + (ascent + descent) * scale / 2.0f;
        float x = (w - width) / 2.0f;
        for (std::size_t i = 0; i < text.size(); ++i) {
            const int c = static_cast<unsigned char>(text[i]);
            int gw = 0, gh = 0, ox = 0, oy = 0;
            const float shift = x - std::floor(x);
            unsigned char* glyph =
                stbtt_GetCodepointBitmapSubpixel(&font, scale, scale, shift, 0, c, &gw, &gh, &ox, &oy);
            for (int gy = 0; gy < gh; ++gy) {
                for (int gx = 0; gx < gw; ++gx) {
                    const int px = static_cast<int>(std::floor(x)) + ox + gx;
                    const int py = static_cast<int>(baseline) + oy + gy;
                    if (px >= 0 && py >= 0 && px < w && py < h) {
                        float& v = m.at(px, py);
                        v = std::max(v, glyph[gy * gw + gx] / 255.0f);
                    }
                }
            }
            stbtt_FreeBitmap(glyph, nullptr);
            x += Advance(text, i, scale);
        }
        return m;
    }

private:
    float Advance(const std::string& text, std::size_t i, float scale) {
        int advance = 0, bearing = 0;
        const int c = static_cast<unsigned char>(text[i]);
        stbtt_GetCodepointHMetrics(&font, c, &advance, &bearing);
        float a = advance * scale;
        if (i + 1 < text.size()) {
            a += stbtt_GetCodepointKernAdvance(&font, c, static_cast<unsigned char>(text[i + 1])) * scale;
        }
        return a;
    }
    float Width(const std::string& text, float scale) {
        float w = 0;
        for (std::size_t i = 0; i < text.size(); ++i) w += Advance(text, i, scale);
        return w;
    }

    std::vector<unsigned char> bytes;
    stbtt_fontinfo font{};
    bool ok = false;
};

// A hint word: the text in a vertical gradient inside a thick dark outline, over a soft shadow.
Image Hint(Face& face, const std::string& text, Rgba top, Rgba bottom, unsigned outline) {
    constexpr int w = 512, h = 192;
    Image img(w, h);
    const Mask letters = face.Write(text, w, h, 120);
    const Mask edge = Grow(letters, 9);
    img.Composite(Blur(edge, 8), Hex(0x000000, 0.4f), 0, 8);
    img.Composite(edge, Hex(outline));
    img.Composite(letters, Vertical(top, bottom, h * 0.28f, h * 0.72f));
    Mask shine(w, h);
    for (std::size_t i = 0; i < shine.v.size(); ++i) {
        const int y = static_cast<int>(i) / w;
        shine.v[i] = y < h * 0.45f ? letters.v[i] * 0.35f : 0.0f;
    }
    img.Composite(shine, Hex(0xFFFFFF));
    return img;
}

}  // namespace

void AddHudSprites(std::vector<NamedSprite>& sprites) {
    for (const VehicleLook& look : VehicleLooks()) {
        sprites.push_back({std::string("car/") + look.type, VehicleIcon(look, 256)});
    }
    sprites.push_back({"SlotNormal", SlotBackground(false)});
    sprites.push_back({"SlotSelected", SlotBackground(true)});
    sprites.push_back({"ProgressPlayerCar", ProgressCar(0xFFC24A, 0xFF7A1A)});
    sprites.push_back({"ProgressOpponentCar", ProgressCar(0x7FD0FF, 0x2F6BE0)});
    sprites.push_back({"FinishFlag", FinishFlag()});
    sprites.push_back({"GuideHand", GuideHand()});
    Face face;
    for (int n = 0; n < kPerfectHints; ++n) {
        const std::string text = n == 0 ? "PERFECT!" : "PERFECT x" + std::to_string(n + 1);
        sprites.push_back(
            {"hint/Perfect" + std::to_string(n), Hint(face, text, Hex(0xFFF6A0), Hex(0xFFA800), 0x7A2E00)});
    }
    const char* wrong[] = {"OOPS!", "WRONG CAR!", "NOT THAT ONE!"};
    for (std::size_t i = 0; i < std::size(wrong); ++i) {
        sprites.push_back(
            {"hint/Wrong" + std::to_string(i), Hint(face, wrong[i], Hex(0xE6ECF7), Hex(0x9AA6BF), kNavy)});
    }
}

}  // namespace sprites

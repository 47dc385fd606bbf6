// The result screens' sprites: the star of the rating window, the title ribbons, the light rays
// behind a new vehicle and the try-again arrow, drawn with the kit like the rest of the set.

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

#include "SpriteKit.h"

namespace sprites {
namespace {

constexpr float kPi = 3.14159265f;

// A five-pointed star, point up, outer radius r.
Inside Star(float cx, float cy, float r, float innerShare) {
    std::vector<std::array<float, 2>> points;
    for (int i = 0; i < 10; ++i) {
        const float radius = i % 2 == 0 ? r : r * innerShare;
        const float angle = -kPi / 2 + i * kPi / 5;
        points.push_back({cx + radius * std::cos(angle), cy + radius * std::sin(angle)});
    }
    return Polygon(std::move(points));
}

// The shape with a soft shadow under it.
void Shadowed(Image& p, const Inside& shape, const Shade& colour, float shadowAlpha) {
    const Mask m = Cover(p.w, p.h, shape);
    p.Composite(Blur(m, 5), Hex(0x0B1530, shadowAlpha), 0, 5);
    p.Composite(m, colour);
}

// White with a soft grey lower half, so a tint keeps some shading (the rating stars are tinted).
Image RatingStar(int size) {
    Image p(size, size);
    const float c = size / 2.0f;
    Shadowed(p, Star(c, c + 2, c - 8, 0.48f), Vertical(Hex(0xFFFFFF), Hex(0xD5DBE6), 10, size - 10.0f), 0.4f);
    p.Composite(Cover(size, size, [&](float x, float y) { return Star(c, c + 2, c - 22, 0.48f)(x, y) && y < c; }),
                Hex(0xFFFFFF, 0.45f));
    return p;
}

// A title banner with folded tails; the middle holds a line of text.
Image Ribbon(Rgba light, Rgba dark) {
    constexpr int w = 720, h = 220;
    Image p(w, h);
    const Rgba tail = Mix(dark, Hex(0x000000), 0.25f);
    const Rgba fold = Mix(dark, Hex(0x000000), 0.55f);
    const Mask tails = Cover(w, h, [](float x, float y) {
        return Polygon({{8, 74}, {128, 74}, {128, 186}, {8, 186}, {52, 130}})(x, y) ||
               Polygon({{712, 74}, {592, 74}, {592, 186}, {712, 186}, {668, 130}})(x, y);
    });
    p.Composite(Blur(tails, 5), Hex(0x0B1530, 0.35f), 0, 5);
    p.Composite(tails, tail);
    p.Composite(Cover(w, h, Polygon({{96, 150}, {128, 186}, {128, 150}})), fold);
    p.Composite(Cover(w, h, Polygon({{624, 150}, {592, 186}, {592, 150}})), fold);
    Shadowed(p, RoundRect(96, 34, 624, 152, 18), Vertical(light, dark, 34, 152), 0.35f);
    p.Composite(Cover(w, h, RoundRect(112, 44, 608, 70, 12)), Hex(0xFFFFFF, 0.25f));
    return p;
}

// Soft light rays around a glow, white: tinted and turned behind what is presented.
Image Rays(int size) {
    Image p(size, size);
    const float c = size / 2.0f;
    Mask full(size, size);
    std::fill(full.v.begin(), full.v.end(), 1.0f);
    p.Composite(full, [c](int x, int y) {
        const float dx = x + 0.5f - c, dy = y + 0.5f - c;
        const float r = std::sqrt(dx * dx + dy * dy) / c;
        const float angle = std::atan2(dy, dx);
        const float ray = std::pow(std::max(0.0f, std::cos(angle * 8.0f)), 3.0f);  // 16 rays
        const float fade = std::clamp(1.0f - r, 0.0f, 1.0f);
        const float glow = std::exp(-r * r * 9.0f);
        return Hex(0xFFFFFF, std::clamp(ray * fade * 0.55f + glow * 0.8f, 0.0f, 1.0f));
    });
    return p;
}

// A round arrow going clockwise, white: "once more".
Image RetryArrow(int size) {
    Image p(size, size);
    const float c = size / 2.0f, outer = c - 14, inner = c - 34;
    const Inside ring = [=](float x, float y) {
        const float dx = x - c, dy = y - c;
        const float r = std::sqrt(dx * dx + dy * dy);
        const float angle = std::atan2(dy, dx);  // y down: -pi/2 is the top
        return r <= outer && r >= inner && !(angle > -kPi / 2 - 0.15f && angle < -kPi / 2 + 0.95f);
    };
    // The head at the ring's end just left of the top, pointing clockwise (to the right).
    const float mid = (outer + inner) / 2;
    const float ax = c + mid * std::cos(-kPi / 2 - 0.15f), ay = c + mid * std::sin(-kPi / 2 - 0.15f);
    const Inside head = Polygon({{ax - 4, ay - 28}, {ax + 30, ay}, {ax - 4, ay + 28}});
    Shadowed(
        p, [=](float x, float y) { return ring(x, y) || head(x, y); }, [](int, int) { return Hex(0xFFFFFF); }, 0.45f);
    return p;
}

}  // namespace

void AddResultSprites(std::vector<NamedSprite>& sprites) {
    sprites.push_back({"RatingStar", RatingStar(128)});
    sprites.push_back({"RibbonGold", Ribbon(Hex(0xFFD54A), Hex(0xF08A12))});
    sprites.push_back({"RibbonSteel", Ribbon(Hex(0x8FA6C8), Hex(0x4C5F86))});
    sprites.push_back({"Rays", Rays(512)});
    sprites.push_back({"RetryArrow", RetryArrow(128)});
}

}  // namespace sprites

// The result screens' sprites, drawn like the rest of the set: shapes with anti-aliased edges
// (4 x 4 samples per pixel) composited on a float canvas, soft shadows from blurred masks. Kept
// apart from main.cpp's drawings so each screen's pictures live with their own small toolkit.

#include "ResultSprites.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

// The writer's body is compiled once, in main.cpp.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace {

constexpr float kPi = 3.14159265f;

struct Rgba {
    float r = 0, g = 0, b = 0, a = 0;
};

Rgba Hex(unsigned rgb, float a = 1.0f) {
    return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, a};
}

Rgba Mix(const Rgba& a, const Rgba& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

using Inside = std::function<bool(float x, float y)>;
using Shade = std::function<Rgba(float x, float y)>;

// Coverage 0..1 per pixel, y down.
struct Mask {
    int w, h;
    std::vector<float> v;
    Mask(int width, int height) : w(width), h(height), v(static_cast<std::size_t>(width * height), 0.0f) {}
    float get(int x, int y) const {
        return (x < 0 || y < 0 || x >= w || y >= h) ? 0.0f : v[static_cast<std::size_t>(y * w + x)];
    }
};

Mask Cover(int w, int h, const Inside& inside) {
    Mask m(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            int hits = 0;
            for (int sy = 0; sy < 4; ++sy) {
                for (int sx = 0; sx < 4; ++sx) {
                    hits += inside(x + (sx + 0.5f) / 4.0f, y + (sy + 0.5f) / 4.0f) ? 1 : 0;
                }
            }
            m.v[static_cast<std::size_t>(y * w + x)] = hits / 16.0f;
        }
    }
    return m;
}

Mask Blur(const Mask& m, int radius) {
    Mask a(m.w, m.h), b(m.w, m.h);
    const float n = 2.0f * radius + 1.0f;
    for (int y = 0; y < m.h; ++y) {
        for (int x = 0; x < m.w; ++x) {
            float s = 0;
            for (int k = -radius; k <= radius; ++k) s += m.get(x + k, y);
            a.v[static_cast<std::size_t>(y * m.w + x)] = s / n;
        }
    }
    for (int y = 0; y < m.h; ++y) {
        for (int x = 0; x < m.w; ++x) {
            float s = 0;
            for (int k = -radius; k <= radius; ++k) s += a.get(x, y + k);
            b.v[static_cast<std::size_t>(y * m.w + x)] = s / n;
        }
    }
    return b;
}

Inside RoundRect(float x0, float y0, float x1, float y1, float r) {
    return [=](float x, float y) {
        const float qx = std::max({x0 + r - x, 0.0f, x - (x1 - r)});
        const float qy = std::max({y0 + r - y, 0.0f, y - (y1 - r)});
        return x >= x0 && x <= x1 && y >= y0 && y <= y1 && qx * qx + qy * qy <= r * r;
    };
}

Inside Polygon(std::vector<std::array<float, 2>> points) {
    return [points = std::move(points)](float x, float y) {
        bool in = false;
        for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
            const auto& a = points[i];
            const auto& b = points[j];
            if ((a[1] > y) != (b[1] > y) && x < (b[0] - a[0]) * (y - a[1]) / (b[1] - a[1]) + a[0]) {
                in = !in;
            }
        }
        return in;
    };
}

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

struct Picture {
    int w, h;
    std::vector<Rgba> px;
    Picture(int width, int height) : w(width), h(height), px(static_cast<std::size_t>(width * height)) {}

    void Over(const Mask& m, const Shade& colour, int dx = 0, int dy = 0) {
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const float c = m.get(x - dx, y - dy);
                if (c <= 0.0f) continue;
                Rgba s = colour(x + 0.5f, y + 0.5f);
                s.a *= c;
                Rgba& d = px[static_cast<std::size_t>(y * w + x)];
                const float a = s.a + d.a * (1.0f - s.a);
                if (a <= 0.0f) continue;
                d.r = (s.r * s.a + d.r * d.a * (1.0f - s.a)) / a;
                d.g = (s.g * s.a + d.g * d.a * (1.0f - s.a)) / a;
                d.b = (s.b * s.a + d.b * d.a * (1.0f - s.a)) / a;
                d.a = a;
            }
        }
    }
    void Over(const Mask& m, const Rgba& colour, int dx = 0, int dy = 0) {
        Over(
            m, [&](float, float) { return colour; }, dx, dy);
    }
    // The shape with a soft shadow under it.
    void Shadowed(const Inside& shape, const Shade& colour, float shadowAlpha) {
        const Mask m = Cover(w, h, shape);
        Over(Blur(m, 5), Hex(0x0B1530, shadowAlpha), 0, 5);
        Over(m, colour);
    }

    bool Write(const std::filesystem::path& file) const {
        std::vector<std::uint8_t> bytes(px.size() * 4);
        for (std::size_t i = 0; i < px.size(); ++i) {
            const float channels[4] = {px[i].r, px[i].g, px[i].b, px[i].a};
            for (int c = 0; c < 4; ++c) {
                bytes[i * 4 + c] = static_cast<std::uint8_t>(std::lround(std::clamp(channels[c], 0.0f, 1.0f) * 255));
            }
        }
        return stbi_write_png(file.string().c_str(), w, h, 4, bytes.data(), w * 4) != 0;
    }
};

Shade Vertical(Rgba top, Rgba bottom, float y0, float y1) {
    return [=](float, float y) { return Mix(top, bottom, std::clamp((y - y0) / (y1 - y0), 0.0f, 1.0f)); };
}

// White with a soft grey lower half, so a tint keeps some shading (the rating stars are tinted).
Picture RatingStar(int size) {
    Picture p(size, size);
    const float c = size / 2.0f;
    p.Shadowed(Star(c, c + 2, c - 8, 0.48f), Vertical(Hex(0xFFFFFF), Hex(0xD5DBE6), 10, size - 10.0f), 0.4f);
    p.Over(Cover(size, size, [&](float x, float y) { return Star(c, c + 2, c - 22, 0.48f)(x, y) && y < c; }),
           Hex(0xFFFFFF, 0.45f));
    return p;
}

// A title banner with folded tails; the middle holds a line of text.
Picture Ribbon(Rgba light, Rgba dark) {
    constexpr int w = 720, h = 220;
    Picture p(w, h);
    const Rgba tail = Mix(dark, Hex(0x000000), 0.25f);
    const Rgba fold = Mix(dark, Hex(0x000000), 0.55f);
    const Mask tails = Cover(w, h, [](float x, float y) {
        return Polygon({{8, 74}, {128, 74}, {128, 186}, {8, 186}, {52, 130}})(x, y) ||
               Polygon({{712, 74}, {592, 74}, {592, 186}, {712, 186}, {668, 130}})(x, y);
    });
    p.Over(Blur(tails, 5), Hex(0x0B1530, 0.35f), 0, 5);
    p.Over(tails, tail);
    p.Over(Cover(w, h, Polygon({{96, 150}, {128, 186}, {128, 150}})), fold);
    p.Over(Cover(w, h, Polygon({{624, 150}, {592, 186}, {592, 150}})), fold);
    p.Shadowed(RoundRect(96, 34, 624, 152, 18), Vertical(light, dark, 34, 152), 0.35f);
    p.Over(Cover(w, h, RoundRect(112, 44, 608, 70, 12)), Hex(0xFFFFFF, 0.25f));
    return p;
}

// Soft light rays around a glow, white: tinted and turned behind what is presented.
Picture Rays(int size) {
    Picture p(size, size);
    const float c = size / 2.0f;
    Mask full(size, size);
    std::fill(full.v.begin(), full.v.end(), 1.0f);
    p.Over(full, [c](float x, float y) {
        const float dx = x - c, dy = y - c;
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
Picture RetryArrow(int size) {
    Picture p(size, size);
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
    p.Shadowed([=](float x, float y) { return ring(x, y) || head(x, y); }, [](float, float) { return Hex(0xFFFFFF); },
               0.45f);
    return p;
}

}  // namespace

bool WriteResultSprites(const std::filesystem::path& outDir) {
    struct Named {
        const char* name;
        Picture picture;
    };
    const Named sprites[] = {
        {"RatingStar", RatingStar(128)},
        {"RibbonGold", Ribbon(Hex(0xFFD54A), Hex(0xF08A12))},
        {"RibbonSteel", Ribbon(Hex(0x8FA6C8), Hex(0x4C5F86))},
        {"Rays", Rays(512)},
        {"RetryArrow", RetryArrow(128)},
    };
    for (const Named& sprite : sprites) {
        const auto file = outDir / (std::string(sprite.name) + ".png");
        if (!sprite.picture.Write(file)) {
            std::fprintf(stderr, "racer-sprites: cannot write %s\n", file.string().c_str());
            return false;
        }
        std::printf("%s\n", file.string().c_str());
    }
    return true;
}

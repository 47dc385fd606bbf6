// The drawing kit of racer-sprites: colours, anti-aliased coverage masks built from shapes, soft
// blurs and an image to composite into and write as PNG; and the vehicles' side views.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace sprites {

struct Rgba {
    float r = 0, g = 0, b = 0, a = 0;
};

inline Rgba Hex(unsigned rgb, float a = 1.0f) {
    return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, a};
}

inline Rgba Mix(const Rgba& a, const Rgba& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Coverage masks: 0..1 per pixel, y down, pixel centres at +0.5.
struct Mask {
    int w = 0, h = 0;
    std::vector<float> v;
    Mask(int width, int height) : w(width), h(height), v(static_cast<std::size_t>(width * height), 0.0f) {}
    float& at(int x, int y) { return v[static_cast<std::size_t>(y * w + x)]; }
    float get(int x, int y) const {
        if (x < 0 || y < 0 || x >= w || y >= h) return 0.0f;
        return v[static_cast<std::size_t>(y * w + x)];
    }
};

using Inside = std::function<bool(float x, float y)>;
// A colour per pixel: gradients, or another picture's pixels.
using Shade = std::function<Rgba(int x, int y)>;

// Adds (or with `cut`, removes) the shape's coverage.
inline void Paint(Mask& m, const Inside& inside, bool cut = false) {
    for (int y = 0; y < m.h; ++y) {
        for (int x = 0; x < m.w; ++x) {
            int hits = 0;
            for (int sy = 0; sy < 4; ++sy) {
                for (int sx = 0; sx < 4; ++sx) {
                    hits += inside(x + (sx + 0.5f) / 4.0f, y + (sy + 0.5f) / 4.0f) ? 1 : 0;
                }
            }
            const float c = hits / 16.0f;
            float& p = m.at(x, y);
            p = cut ? std::min(p, 1.0f - c) : std::max(p, c);
        }
    }
}

// A fresh mask holding the shape.
inline Mask Cover(int w, int h, const Inside& inside) {
    Mask m(w, h);
    Paint(m, inside);
    return m;
}

inline Inside Circle(float cx, float cy, float r) {
    return [=](float x, float y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; };
}

inline Inside RoundRect(float x0, float y0, float x1, float y1, float r) {
    return [=](float x, float y) {
        const float qx = std::max({x0 + r - x, 0.0f, x - (x1 - r)});
        const float qy = std::max({y0 + r - y, 0.0f, y - (y1 - r)});
        return x >= x0 && x <= x1 && y >= y0 && y <= y1 && qx * qx + qy * qy <= r * r;
    };
}

// Even-odd polygon.
inline Inside Polygon(std::vector<std::array<float, 2>> points) {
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

// A thick line with round ends.
inline Inside Segment(float ax, float ay, float bx, float by, float halfWidth) {
    return [=](float x, float y) {
        const float dx = bx - ax, dy = by - ay;
        const float t = std::clamp(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
        const float px = ax + dx * t - x, py = ay + dy * t - y;
        return px * px + py * py <= halfWidth * halfWidth;
    };
}

inline Mask Blur(const Mask& m, int radius) {
    Mask a(m.w, m.h), b(m.w, m.h);
    const float n = 2.0f * radius + 1.0f;
    for (int y = 0; y < m.h; ++y) {
        for (int x = 0; x < m.w; ++x) {
            float s = 0;
            for (int k = -radius; k <= radius; ++k) s += m.get(x + k, y);
            a.at(x, y) = s / n;
        }
    }
    for (int y = 0; y < m.h; ++y) {
        for (int x = 0; x < m.w; ++x) {
            float s = 0;
            for (int k = -radius; k <= radius; ++k) s += a.get(x, y + k);
            b.at(x, y) = s / n;
        }
    }
    return b;
}

struct Image {
    int w, h;
    std::vector<Rgba> px;
    Image(int width, int height) : w(width), h(height), px(static_cast<std::size_t>(width * height)) {}

    // Source-over of `color(x, y)` through the mask.
    void Composite(const Mask& m, const Shade& color, int dx = 0, int dy = 0) {
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const float c = m.get(x - dx, y - dy);
                if (c <= 0.0f) continue;
                Rgba s = color(x, y);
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
    void Composite(const Mask& m, const Rgba& color, int dx = 0, int dy = 0) {
        Composite(
            m, [&](int, int) { return color; }, dx, dy);
    }

    // A PNG; false when it cannot be written.
    bool Write(const std::filesystem::path& file) const;
};

// A vertical gradient from `top` to `bottom` over rows y0..y1.
inline Shade Vertical(Rgba top, Rgba bottom, float y0, float y1) {
    return [=](int, int y) { return Mix(top, bottom, std::clamp((y + 0.5f - y0) / (y1 - y0), 0.0f, 1.0f)); };
}

// Side views facing right, drawn in a 256 box; cuts show the badge colour through the shape.
struct Silhouette {
    std::vector<Inside> add;
    std::vector<Inside> cut;
    std::vector<Inside> over;  // drawn after the cuts: hubs, blades, spokes inside cut-outs
};

// Each vehicle's side view and its own colour, light and dark.
struct VehicleLook {
    const char* type;  // the CarType name
    Silhouette (*shape)();
    unsigned light;
    unsigned dark;
};
const std::vector<VehicleLook>& VehicleLooks();

// A sprite to write as OUTDIR/<name>.png; a name may hold a folder ("car/Train").
struct NamedSprite {
    std::string name;
    Image image;
};

// The race HUD's and the guide's sprites (HudSprites.cpp).
void AddHudSprites(std::vector<NamedSprite>& sprites);

// The result screens' sprites (ResultSprites.cpp): the rating star, the title ribbons, the light
// rays behind a new vehicle and the try-again arrow.
void AddResultSprites(std::vector<NamedSprite>& sprites);

}  // namespace sprites

/*
 * Implements float and 8-bit RGBA colours, the conversions between them, blending and the HSV
 * round trip. Float arithmetic leaves channels unclamped, so values above 1 survive until a
 * conversion to Color32 or a non-HDR HSVToRGB clamps them. The clamped Lerp functions limit t and
 * defer to their unclamped versions. Hue is handled as a fraction of a full turn, split into six
 * sectors.
 */
#include "engine/math/Color.h"

#include <cmath>
#include <stdexcept>

#include "engine/math/Mathf.h"

namespace engine {

namespace {

std::uint8_t ToByte(float channel) {
    // Clamping before scaling keeps the result within 0..255, as converting an out-of-range float
    // to a byte is undefined. A channel of 0.2 becomes 51.
    return static_cast<std::uint8_t>(Mathf::Round(Mathf::Clamp01(channel) * 255.0f));
}

// Truncates like a byte cast of the lerped value; clamped to the byte range.
std::uint8_t LerpByte(std::uint8_t a, std::uint8_t b, float t) {
    // Going from 10 to 13 at t = 0.5 gives 11.5, stored as 11. With t beyond 0..1 the value can
    // leave the byte range: 200 to 100 at t = 3 gives -100, which the clamp turns into 0.
    const float value = static_cast<float>(a) + (static_cast<float>(b) - static_cast<float>(a)) * t;
    return static_cast<std::uint8_t>(Mathf::Clamp(value, 0.0f, 255.0f));
}

}  // namespace

Color::Color(const Color32& c) : r(c.r / 255.0f), g(c.g / 255.0f), b(c.b / 255.0f), a(c.a / 255.0f) {}

Color::Color(const Vector4& v) : r(v.x), g(v.y), b(v.z), a(v.w) {}

Color Color::Lerp(const Color& a, const Color& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Color Color::LerpUnclamped(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Color Color::HSVToRGB(float h, float s, float v, bool hdr) {
    // This grey is already the answer when saturation or value is zero, or when the hue is not
    // finite and has no sector.
    Color result(v, v, v, 1.0f);
    if (s != 0.0f && v != 0.0f && std::isfinite(h)) {
        // Subtracting the floor wraps the hue in both directions: -0.25 becomes 0.75, so h6 is
        // 4.5, sector 4 with f = 0.5.
        const float h6 = (h - std::floor(h)) * 6.0f;
        // For a tiny negative hue the subtraction can round up to exactly 1, making h6 equal 6;
        // the modulo folds that back to sector 0.
        const int sector = static_cast<int>(std::floor(h6)) % 6;
        const float f = h6 - std::floor(h6);
        // p is the lowest channel, q falls across the sector and t rises. With s = v = 1 and h6 =
        // 0.5, p = 0 and t = 0.5, so sector 0 yields the orange (1, 0.5, 0).
        const float p = v * (1.0f - s);
        const float q = v * (1.0f - s * f);
        const float t = v * (1.0f - s * (1.0f - f));
        switch (sector) {
            case 0:
                result = {v, t, p, 1.0f};
                break;
            case 1:
                result = {q, v, p, 1.0f};
                break;
            case 2:
                result = {p, v, t, 1.0f};
                break;
            case 3:
                result = {p, q, v, 1.0f};
                break;
            case 4:
                result = {t, p, v, 1.0f};
                break;
            default:
                result = {v, p, q, 1.0f};
                break;
        }
    }
    if (!hdr) {
        result.r = Mathf::Clamp01(result.r);
        result.g = Mathf::Clamp01(result.g);
        result.b = Mathf::Clamp01(result.b);
    }
    return result;
}

void Color::RGBToHSV(const Color& rgb, float& h, float& s, float& v) {
    const float max = Mathf::Max(rgb.r, Mathf::Max(rgb.g, rgb.b));
    const float min = Mathf::Min(rgb.r, Mathf::Min(rgb.g, rgb.b));
    const float delta = max - min;
    v = max;
    // Black would divide by zero, so it gets saturation 0.
    s = max > 0.0f ? delta / max : 0.0f;
    // Greys have no hue; leaving here also keeps delta out of the divisions below.
    if (delta <= 0.0f) {
        h = 0.0f;
        return;
    }
    float sixths;
    // Exact comparison works because max is a copy of one of the channels. On a tie red wins over
    // green, and green over blue.
    if (max == rgb.r) {
        sixths = (rgb.g - rgb.b) / delta;
    } else if (max == rgb.g) {
        sixths = 2.0f + (rgb.b - rgb.r) / delta;
    } else {
        sixths = 4.0f + (rgb.r - rgb.g) / delta;
    }
    // The red branch goes negative when blue exceeds green: (1, 0, 0.5) gives -0.5 sixths, or
    // -0.083, which wraps to about 0.917.
    h = Mathf::Repeat(sixths / 6.0f, 1.0f);
    // Keeps the hue below 1, so red has the single value 0 even if wrapping rounds up.
    if (h >= 1.0f) h = 0.0f;
}

float Color::grayscale() const {
    return 0.299f * r + 0.587f * g + 0.114f * b;
}
float Color::maxColorComponent() const {
    return Mathf::Max(r, Mathf::Max(g, b));
}

float& Color::operator[](int index) {
    switch (index) {
        case 0:
            return r;
        case 1:
            return g;
        case 2:
            return b;
        case 3:
            return a;
        default:
            throw std::out_of_range("Color index out of range");
    }
}

float Color::operator[](int index) const {
    // Shares the range check and switch of the non-const overload. Dropping const is harmless here
    // because the channel is only read and returned by value.
    return const_cast<Color&>(*this)[index];
}

Color operator+(const Color& a, const Color& b) {
    return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a};
}
Color operator-(const Color& a, const Color& b) {
    return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a};
}
Color operator*(const Color& a, const Color& b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}
Color operator*(const Color& c, float s) {
    // Alpha is scaled with the colour channels, so dimming a colour this way also lowers its
    // opacity.
    return {c.r * s, c.g * s, c.b * s, c.a * s};
}
Color operator*(float s, const Color& c) {
    return c * s;
}
Color operator/(const Color& c, float s) {
    return {c.r / s, c.g / s, c.b / s, c.a / s};
}

bool operator==(const Color& a, const Color& b) {
    // Uses Vector4's tolerant comparison, so equality is not transitive and does not suit hash
    // keys. Color32 below compares its bytes exactly.
    return Vector4(a) == Vector4(b);
}
bool operator!=(const Color& a, const Color& b) {
    return !(a == b);
}

Color32::Color32(const Color& c) : r(ToByte(c.r)), g(ToByte(c.g)), b(ToByte(c.b)), a(ToByte(c.a)) {}

Color32 Color32::Lerp(const Color32& a, const Color32& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Color32 Color32::LerpUnclamped(const Color32& a, const Color32& b, float t) {
    return {LerpByte(a.r, b.r, t), LerpByte(a.g, b.g, t), LerpByte(a.b, b.b, t), LerpByte(a.a, b.a, t)};
}

bool operator==(const Color32& a, const Color32& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

bool operator!=(const Color32& a, const Color32& b) {
    return !(a == b);
}

}  // namespace engine

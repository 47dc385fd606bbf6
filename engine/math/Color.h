#pragma once

#include <cstdint>

#include "engine/math/Vector4.h"

namespace engine {

struct Color32;

// Linear RGBA colour with float channels (nominally 0..1, not clamped).
struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_) : r(r_), g(g_), b(b_), a(1.0f) {}
    constexpr Color(float r_, float g_, float b_, float a_) : r(r_), g(g_), b(b_), a(a_) {}
    explicit Color(const Color32& c);  // channel / 255
    explicit Color(const Vector4& v);
    explicit operator Vector4() const { return {r, g, b, a}; }

    static constexpr Color white() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Color black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
    static constexpr Color red() { return {1.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color green() { return {0.0f, 1.0f, 0.0f, 1.0f}; }
    static constexpr Color blue() { return {0.0f, 0.0f, 1.0f, 1.0f}; }
    static constexpr Color yellow() { return {1.0f, 0.92156863f, 0.015686275f, 1.0f}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1.0f}; }
    static constexpr Color grey() { return gray(); }
    static constexpr Color cyan() { return {0.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Color magenta() { return {1.0f, 0.0f, 1.0f, 1.0f}; }

    static Color Lerp(const Color& a, const Color& b, float t);  // t clamped
    static Color LerpUnclamped(const Color& a, const Color& b, float t);
    // h, s, v in 0..1 (h wraps). Without hdr the result is clamped to 0..1.
    static Color HSVToRGB(float h, float s, float v, bool hdr = true);
    static void RGBToHSV(const Color& rgb, float& h, float& s, float& v);

    float grayscale() const;          // 0.299 r + 0.587 g + 0.114 b
    float maxColorComponent() const;  // of r, g, b

    float& operator[](int index);  // throws std::out_of_range outside 0..3
    float operator[](int index) const;
};

Color operator+(const Color& a, const Color& b);
Color operator-(const Color& a, const Color& b);
Color operator*(const Color& a, const Color& b);  // component-wise
Color operator*(const Color& c, float s);
Color operator*(float s, const Color& c);
Color operator/(const Color& c, float s);
// Approximate, as engines usually do: squared distance below 1e-10 over the four channels.
bool operator==(const Color& a, const Color& b);
bool operator!=(const Color& a, const Color& b);

// 8-bit-per-channel RGBA colour.
struct Color32 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;

    constexpr Color32() = default;
    constexpr Color32(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_, std::uint8_t a_)
        : r(r_), g(g_), b(b_), a(a_) {}
    explicit Color32(const Color& c);  // round(clamp01(channel) * 255)

    static Color32 Lerp(const Color32& a, const Color32& b, float t);  // t clamped
    static Color32 LerpUnclamped(const Color32& a, const Color32& b, float t);
};

bool operator==(const Color32& a, const Color32& b);
bool operator!=(const Color32& a, const Color32& b);

}  // namespace engine

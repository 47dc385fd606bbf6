/*
 * Turns a browser canvas's CSS layout into a drawing buffer size, then maps pointer positions from
 * CSS pixels into that buffer's pixels with y pointing up.
 */
#include "engine/platform/CanvasFit.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

double Ratio(double ratio) {
    return std::isfinite(ratio) && ratio > 0.0 ? ratio : 1.0;
}

int Pixels(double css, double ratio) {
    const double pixels = std::isfinite(css) ? std::round(css * ratio) : 1.0;
    return static_cast<int>(std::clamp(pixels, 1.0, 16384.0));  // WebGL's largest buffers
}

}  // namespace

PixelSize CanvasPixels(const CanvasLayout& layout) {
    const double ratio = Ratio(layout.devicePixelRatio);
    return {Pixels(layout.cssWidth, ratio), Pixels(layout.cssHeight, ratio)};
}

Vector2 CanvasToScreen(double cssX, double cssY, const CanvasLayout& layout, PixelSize pixels) {
    // Scaled by the buffer's real size, so rounding and the clamp are included: with 400x300 CSS
    // and 800x600 pixels, (100, 50) becomes (200, 500).
    const double sx = layout.cssWidth > 0.0 ? pixels.width / layout.cssWidth : 1.0;
    const double sy = layout.cssHeight > 0.0 ? pixels.height / layout.cssHeight : 1.0;
    return {static_cast<float>(cssX * sx), static_cast<float>(pixels.height - cssY * sy)};
}

}  // namespace engine

#pragma once

#include "engine/math/Vector2.h"

namespace engine {

// A browser canvas: its size in CSS pixels as the page lays it out, and the device pixels per CSS
// pixel. The drawing buffer is sized in device pixels, so a phone's screen is drawn sharp.
struct CanvasLayout {
    double cssWidth = 0.0;
    double cssHeight = 0.0;
    double devicePixelRatio = 1.0;
};

struct PixelSize {
    int width = 1;
    int height = 1;
};

// The drawing buffer's size for `layout`: never below one pixel (a hidden or collapsed canvas still
// draws), a ratio below zero or not a number taken as one.
PixelSize CanvasPixels(const CanvasLayout& layout);

// A pointer at (cssX, cssY) from the canvas's top-left corner, in the screen's pixels of `pixels`
// from the bottom-left corner, as Input reports positions.
Vector2 CanvasToScreen(double cssX, double cssY, const CanvasLayout& layout, PixelSize pixels);

}  // namespace engine

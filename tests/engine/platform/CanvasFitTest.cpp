/*
 * Checks the two conversions between a canvas's layout on the page and its pixel buffer.
 * CanvasPixels turns the CSS size and the device ratio into whole pixels, and CanvasToScreen takes
 * that result along with the layout to place a pointer.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/platform/CanvasFit.h"

namespace engine {
namespace {

TEST(CanvasFitTest, TheBufferIsTheCssSizeTimesTheDeviceRatio) {
    struct Case {
        CanvasLayout layout;
        int width;
        int height;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Each side is clamped as well as rounded: 0 * 2 becomes 1, and 1e9 * 2 becomes 16384.
    const Case cases[] = {
        {{360.0, 640.0, 3.0}, 1080, 1920},                           // a phone
        {{405.5, 720.0, 1.0}, 406, 720},                             // rounded, not cut
        {{360.0, 640.0, 0.0}, 360, 640},                             // no ratio reported
        {{360.0, 640.0, nan}, 360, 640},   {{0.0, 0.0, 2.0}, 1, 1},  // a collapsed canvas still has a buffer
        {{1e9, 640.0, 2.0}, 16384, 1280},
    };
    for (const Case& c : cases) {
        const PixelSize size = CanvasPixels(c.layout);
        EXPECT_EQ(size.width, c.width) << c.layout.cssWidth << " x " << c.layout.devicePixelRatio;
        EXPECT_EQ(size.height, c.height) << c.layout.cssHeight << " x " << c.layout.devicePixelRatio;
    }
}

TEST(CanvasFitTest, APointerIsPlacedInScreenPixelsFromTheBottomLeft) {
    const CanvasLayout layout{360.0, 640.0, 3.0};
    const PixelSize pixels = CanvasPixels(layout);
    EXPECT_EQ(CanvasToScreen(0.0, 0.0, layout, pixels), Vector2(0.0f, 1920.0f));
    EXPECT_EQ(CanvasToScreen(180.0, 640.0, layout, pixels), Vector2(540.0f, 0.0f));
    // The y axis flips: 160 CSS pixels down at ratio 3 is 480, and 1920 - 480 = 1440.
    EXPECT_EQ(CanvasToScreen(90.0, 160.0, layout, pixels), Vector2(270.0f, 1440.0f));
}

}  // namespace
}  // namespace engine

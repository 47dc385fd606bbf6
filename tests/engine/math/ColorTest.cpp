/*
 * Checks float colours, byte colours and the conversions between them, as well as hue, saturation
 * and value. Float arithmetic may leave the 0 to 1 range, while conversion to bytes clamps. The
 * HSV table runs in both directions, so each row also pins the inverse.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/math/Color.h"

namespace engine {
namespace {

TEST(ColorTest, ConstructorsAndConstants) {
    const Color none;
    EXPECT_EQ(none.a, 0.0f);
    EXPECT_EQ(Color(0.1f, 0.2f, 0.3f).a, 1.0f);
    EXPECT_TRUE(Color::clear() == Color());
    EXPECT_TRUE(Color::white() == Color(1, 1, 1, 1));
    EXPECT_TRUE(Color::gray() == Color(0.5f, 0.5f, 0.5f));
    EXPECT_THROW(Color()[4], std::out_of_range);
}

TEST(ColorTest, ArithmeticIsPerChannel) {
    // Alpha is added like the other channels and nothing clamps it, hence 1 + 1 = 2.
    EXPECT_TRUE(Color::red() + Color::green() == Color(1, 1, 0, 2));
    EXPECT_TRUE(Color::white() - Color::red() == Color(0, 1, 1, 0));
    EXPECT_TRUE(Color(0.5f, 1, 2, 1) * Color(2, 0.5f, 0.25f, 1) == Color(1, 0.5f, 0.5f, 1));
    EXPECT_TRUE(Color::white() * 0.5f == 0.5f * Color::white());
    EXPECT_TRUE(Color::white() / 4.0f == Color(0.25f, 0.25f, 0.25f, 0.25f));
    EXPECT_TRUE(Color::Lerp(Color::black(), Color::white(), 0.5f) == Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_TRUE(Color::Lerp(Color::black(), Color::white(), 3.0f) == Color::white());
    EXPECT_TRUE(Color::LerpUnclamped(Color::black(), Color(0.5f, 0.5f, 0.5f), 2.0f) == Color::white());
    EXPECT_FLOAT_EQ(Color::white().grayscale(), 1.0f);
    // The channel weights sum to 1, which keeps white at 1; red's share is 0.299.
    EXPECT_FLOAT_EQ(Color::red().grayscale(), 0.299f);
}

TEST(ColorTest, Color32ConversionRoundsAndClamps) {
    const Color32 c(Color(1.0f, 0.5f, -0.2f, 0.25f));
    EXPECT_EQ(c, Color32(255, 128, 0, 64));  // 127.5 rounds to even, 63.75 up
    EXPECT_EQ(Color32(Color(2.0f, 0, 0, 1)), Color32(255, 0, 0, 255));
    EXPECT_TRUE(Color(Color32(255, 0, 51, 255)) == Color(1, 0, 0.2f, 1));
    // Interpolating bytes drops the fraction, so 127.5 becomes 127, whereas converting from a
    // float colour above gives 128.
    EXPECT_EQ(Color32::Lerp(Color32(0, 0, 0, 0), Color32(255, 100, 10, 255), 0.5f), Color32(127, 50, 5, 127));
}

TEST(ColorTest, HsvConversions) {
    struct Case {
        float h, s, v;
        Color rgb;
    };
    // In the last row the largest channel is v = 0.8 and the smallest v * (1 - s) = 0.4. Hue 0.25
    // * 6 = 1.5 lies halfway from yellow to green, so red is midway at 0.6.
    const Case cases[] = {
        {0.0f, 1.0f, 1.0f, Color::red()},
        {1.0f / 3.0f, 1.0f, 1.0f, Color::green()},
        {2.0f / 3.0f, 1.0f, 1.0f, Color::blue()},
        {0.5f, 1.0f, 1.0f, Color::cyan()},
        {5.0f / 6.0f, 1.0f, 1.0f, Color::magenta()},
        {0.0f, 0.0f, 0.5f, Color::gray()},
        {0.25f, 0.5f, 0.8f, Color(0.6f, 0.8f, 0.4f)},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(Color::HSVToRGB(c.h, c.s, c.v) == c.rgb) << c.h;
        float h = -1, s = -1, v = -1;
        Color::RGBToHSV(c.rgb, h, s, v);
        // Gray has no defined hue; RGBToHSV reports 0 for it.
        EXPECT_NEAR(h, c.s == 0.0f ? 0.0f : c.h, 1e-5f);
        EXPECT_NEAR(s, c.s, 1e-5f);
        EXPECT_NEAR(v, c.v, 1e-5f);
    }
    EXPECT_TRUE(Color::HSVToRGB(1.0f, 1.0f, 1.0f) == Color::red());  // hue wraps
    EXPECT_TRUE(Color::HSVToRGB(0.0f, 0.0f, 2.0f, true) == Color(2, 2, 2));
    EXPECT_TRUE(Color::HSVToRGB(0.0f, 0.0f, 2.0f, false) == Color::white());
}

}  // namespace
}  // namespace engine

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <vector>

#include "app/race/HeadlessRace.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/render/Graphics.h"
#include "engine/render/ImageFile.h"
#include "engine/render/RenderDevice.h"
#include "tests/integration/LoadedModules.h"

namespace app::race {
namespace {

struct Picture {
    std::vector<std::uint8_t> rgba;
    int width = 0;
    int height = 0;

    const std::uint8_t* At(int x, int y) const { return &rgba[(static_cast<std::size_t>(y) * width + x) * 4]; }
};

Picture Grab() {
    Picture p;
    EXPECT_TRUE(engine::RenderDevice::Current().ReadScreenPixels(p.rgba, p.width, p.height));
    return p;
}

// Pixels whose colour is clearly of one hue family, in the lower three quarters (below the sky).
int Count(const Picture& p, bool (*is)(int r, int g, int b)) {
    int n = 0;
    for (int y = p.height / 4; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const std::uint8_t* c = p.At(x, y);
            n += is(c[0], c[1], c[2]) ? 1 : 0;
        }
    }
    return n;
}

// A race of a level with several terrains in a real window through Mesa's software renderer: the
// picture has sky, road and both cars, and it moves where the cars are.
TEST(RacePictureTest, ARaceInProgressIsARealPictureThatMoves) {
    if (!std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER")) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    }
    engine::WindowOptions window;
    window.width = 270;
    window.height = 480;
    window.hidden = true;
    window.vsync = false;
    auto platform = std::make_unique<engine::SdlPlatform>(window);
    test::KeepLoadedModulesMapped();
    RaceOptions options;
    options.level = 14;
    HeadlessRace race(options);
    platform->BeginFrame();  // the screen takes the window's size again after the race's reset
    ASSERT_TRUE(race.Load());
    race.Start();
    for (int frame = 0; frame < 5 * 60; ++frame) {
        ASSERT_TRUE(race.StepFrame());
    }
    const Picture first = Grab();
    engine::SavePng("build/race-picture-test.png", first.rgba, first.width, first.height);
    ASSERT_EQ(first.width, 270);
    ASSERT_EQ(first.height, 480);

    std::set<int> colours;
    for (std::size_t i = 0; i < first.rgba.size(); i += 4) {
        colours.insert((first.rgba[i] >> 4) << 8 | (first.rgba[i + 1] >> 4) << 4 | (first.rgba[i + 2] >> 4));
    }
    EXPECT_GT(colours.size(), 40u) << "a flat or blank picture";
    const std::uint8_t* sky = first.At(first.width / 2, 2);
    EXPECT_GT(sky[2], sky[0]) << "no blue sky at the top";
    EXPECT_GT(Count(first, [](int r, int g, int b) { return r > 150 && g < 90 && b < 90; }), 40) << "no red player car";
    EXPECT_GT(Count(first, [](int r, int g, int b) { return b > 140 && r > 60 && g < 110 && b > r + 30; }), 40)
        << "no violet opponent car";
    const std::uint8_t* road = first.At(first.width / 2, first.height * 3 / 4);
    EXPECT_GT(Count(first, [](int r, int g,
                              int b) { return r > 60 && r < 190 && std::abs(r - g) < 30 && b >= g - 5 && b - r < 70; }),
              first.width * first.height / 6)
        << "no grey road: " << int(road[0]) << "," << int(road[1]) << "," << int(road[2]);
    EXPECT_GT(engine::Graphics::lastFrameStats().drawCalls, 5);

    for (int frame = 0; frame < 60; ++frame) {
        ASSERT_TRUE(race.StepFrame());
    }
    const Picture second = Grab();
    // Where the cars are, the bottom half: the road and its marks run past them.
    int changed = 0;
    for (int y = second.height / 2; y < second.height; ++y) {
        for (int x = 0; x < second.width; ++x) {
            const std::uint8_t* a = first.At(x, y);
            const std::uint8_t* b = second.At(x, y);
            changed += (std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2])) > 30 ? 1 : 0;
        }
    }
    EXPECT_GT(changed, second.width * second.height / 40) << "the frames a second apart are the same: " << changed;
}

}  // namespace
}  // namespace app::race

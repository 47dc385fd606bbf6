#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <vector>

#include "app/race/HeadlessRace.h"
#include "engine/core/MainLoop.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/ImageFile.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/RenderTexture.h"
#include "game/camera/CameraComponents.h"
#include "game/camera/CameraEntity.h"
#include "game/camera/CarIndicatorEntity.h"
#include "game/camera/LevelCameraSystem.h"
#include "game/car/CarEntity.h"
#include "game/car/change/PlayerCarChangeSystem.h"
#include "game/data/settings/GameSetting.h"
#include "game/data/settings/SettingUtility.h"
#include "game/race/LevelCarSystem.h"
#include "game/services/quality/GameMainCamera.h"
#include "game/services/quality/QualitySystem.h"
#include "game/ui/UIUtility.h"
#include "game/ui/forms/CommonForm.h"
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

void UseOffscreenWithoutDisplay() {
    if (!std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER")) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    }
}

std::unique_ptr<engine::SdlPlatform> HiddenWindow(int width, int height) {
    UseOffscreenWithoutDisplay();
    engine::WindowOptions window;
    window.width = width;
    window.height = height;
    window.hidden = true;
    window.vsync = false;
    return std::make_unique<engine::SdlPlatform>(window);
}

// Width over height of the 3D picture as it lands on the screen: the main camera's viewport, or,
// at a reduced render size, the UI camera's viewport that the smaller picture is stretched over.
float ShownAspect(int screenWidth, int screenHeight) {
    const game::GameMainCamera* main = game::GameMainCamera::Current();
    if (!main || !main->Camera()) {
        return 0.0f;
    }
    const engine::Camera* shown = main->Camera();
    if (main->TargetRenderTexture()) {
        const game::UICamera* ui = game::UICamera::Current();
        shown = ui ? ui->Camera() : nullptr;
    }
    if (!shown) {
        return 0.0f;
    }
    const engine::Rect& rect = shown->rect();
    return rect.width * static_cast<float>(screenWidth) / (rect.height * static_cast<float>(screenHeight));
}

// The window is made before the race's set-up resets the global state; the quality set-up must
// still see the window's screen: a render scale for a screen wider than 1080 pixels, and the 3D
// picture a centred 9:16 column on a wider window, at full and at reduced render size.
TEST(RacePictureTest, TheQualitySetUpSeesTheWindowsScreen) {
    struct Case {
        int width, height;
        float renderScale;
        bool reducedAtQuality1;  // quality 1's 720 pixels are fewer than the screen draws at
    };
    for (const Case& c : {Case{540, 960, 1.0f, false}, Case{1440, 2560, 0.75f, true}, Case{1440, 1920, 1.0f, true}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        auto platform = HiddenWindow(c.width, c.height);
        test::KeepLoadedModulesMapped();
        RaceOptions options;
        options.level = 3;
        HeadlessRace race(options);
        ASSERT_TRUE(race.Load());
        EXPECT_FLOAT_EQ(engine::GraphicsSettings::currentRenderPipeline()->renderScale, c.renderScale);
        EXPECT_NEAR(ShownAspect(c.width, c.height), 9.0f / 16.0f, 0.01f) << "at quality 0";
        game::QualitySystem* quality = game::QualitySystem::Get();
        ASSERT_NE(quality, nullptr);
        quality->ApplyQualityLevel(1);
        const engine::RenderTexture* target = game::GameMainCamera::Current()->TargetRenderTexture();
        if (c.reducedAtQuality1) {
            ASSERT_NE(target, nullptr) << "quality 1 renders at a reduced size";
            EXPECT_NEAR(static_cast<float>(target->width()) / static_cast<float>(target->height()), 9.0f / 16.0f,
                        0.01f);
        } else {
            EXPECT_EQ(target, nullptr) << "a size above the window's renders at the window's";
        }
        EXPECT_NEAR(ShownAspect(c.width, c.height), 9.0f / 16.0f, 0.01f) << "at quality 1";
    }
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

// Cameras off while nothing is looked at: the software renderer's frames are the test's cost, and
// the shots, blends and tweens run the same without them.
void SetCamerasEnabled(bool enabled) {
    static std::vector<engine::Camera*> off;
    if (!enabled) {
        off = engine::Camera::allCameras();
    }
    for (engine::Camera* camera : off) {
        camera->SetEnabled(enabled);
    }
    if (enabled) {
        off.clear();
    }
}

// Where the player's car is in the 3D picture (viewport: 0..1 across, in front when z > 0).
engine::Vector3 PlayerCarInView() {
    const game::PlayerCarChangeSystem* player = game::PlayerCarChangeSystem::Get();
    const game::CarEntity* car = player ? player->CurrentActiveCar() : nullptr;
    const game::GameMainCamera* main = game::GameMainCamera::Current();
    if (!car || !main || !main->Camera()) {
        return engine::Vector3(-1, -1, -1);
    }
    return main->Camera()->WorldToViewportPoint(car->transform()->position());
}

bool Inside(const engine::Vector3& viewport) {
    return viewport.z > 0.0f && viewport.x > 0.0f && viewport.x < 1.0f && viewport.y > 0.0f && viewport.y < 1.0f;
}

void Save(const std::string& name) {
    const Picture p = Grab();
    EXPECT_TRUE(engine::SavePng("build/" + name, p.rgba, p.width, p.height)) << name;
}

// The pictures a player judges a race by, written under build/: the first frame of level 3, the
// finish shot 0.2 s, 0.8 s and 3 s after the line (the car must be in each), and the race in a
// 1440 x 1920 window at quality 1.
TEST(RacePictureTest, TheFirstFrameTheFinishShotAndAWideWindowArePicturesOfTheRace) {
    {
        auto platform = HiddenWindow(540, 960);
        test::KeepLoadedModulesMapped();
        RaceOptions options;
        options.level = 3;
        options.autoplay = Autoplay::Perfect;
        HeadlessRace race(options);
        ASSERT_TRUE(race.Load());
        race.Start();
        ASSERT_TRUE(race.StepFrame());
        Save("race-first-frame.png");
        SetCamerasEnabled(false);
        for (int frame = 0; frame < 120 * 60 && race.StepFrame(); ++frame) {
        }
        ASSERT_TRUE(race.Over());
        ASSERT_TRUE(race.Result().win);
        // The race flow has started the finish shot; the win screen and its coins follow.
        ASSERT_TRUE(
            game::LevelCameraSystem::Get()->GetCameraEntity()->ContainComponent(game::FinishLineCamera::UniqueId()));
        SetCamerasEnabled(true);
        int frame = 0;
        int outOfView = 0;
        struct Shot {
            int frame;
            const char* file;
        };
        for (const Shot& shot :
             {Shot{12, "race-finish-0.2s.png"}, Shot{48, "race-finish-0.8s.png"}, Shot{180, "race-finish-3s.png"}}) {
            for (; frame < shot.frame; ++frame) {
                engine::MainLoop::Step(1, 1.0 / 60.0);
                outOfView += Inside(PlayerCarInView()) ? 0 : 1;
            }
            Save(shot.file);
            const game::CarIndicatorEntity* marker = game::LevelCarSystem::Get()->CarIndicator();
            ASSERT_NE(marker, nullptr);
            EXPECT_EQ(marker->transform()->localScale(), engine::Vector3::zero())
                << "the marker hides in the finish shot";
        }
        EXPECT_EQ(outOfView, 0) << "frames of the finish shot without the player's car";
    }
    {
        auto platform = HiddenWindow(1440, 1920);
        RaceOptions options;
        options.level = 3;
        options.autoplay = Autoplay::Perfect;
        HeadlessRace race(options);
        ASSERT_TRUE(race.Load());
        game::QualitySystem::Get()->ApplyQualityLevel(1);
        race.Start();
        SetCamerasEnabled(false);
        for (int frame = 0; frame < 3 * 60; ++frame) {
            ASSERT_TRUE(race.StepFrame());
        }
        SetCamerasEnabled(true);
        ASSERT_TRUE(race.StepFrame());
        const Picture wide = Grab();
        EXPECT_EQ(wide.width, 1440);
        engine::SavePng("build/race-1440x1920-quality1.png", wide.rgba, wide.width, wide.height);
        // The 9:16 picture stands in the middle: the strips beside it are the clear colour alone.
        const std::uint8_t* left = wide.At(20, wide.height / 2);
        const std::uint8_t* right = wide.At(wide.width - 20, wide.height / 2);
        EXPECT_EQ(std::vector<int>(left, left + 3), std::vector<int>(right, right + 3)) << "the side strips differ";
    }
}

}  // namespace
}  // namespace app::race

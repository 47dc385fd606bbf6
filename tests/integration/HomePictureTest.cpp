#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <vector>

#include "app/race/HeadlessRace.h"
#include "engine/core/MainLoop.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/render/ImageFile.h"
#include "engine/render/RenderDevice.h"
#include "engine/ui/Button.h"
#include "game/data/save/GameDataSystem.h"
#include "game/ui/UIUtility.h"
#include "game/ui/forms/HomeForm.h"
#include "tests/integration/LoadedModules.h"

namespace app::race {
namespace {

namespace fs = std::filesystem;

// A copy of the shipped content (1 MB; the asset database follows no link out of its root), with the vehicle badges
// standing in for any vehicle icon the content does not have yet, so the picture shows whole cards.
fs::path ContentWithIcons() {
    const fs::path source = fs::path(RACER_SOURCE_DIR) / "content";
    const fs::path linked = fs::absolute("build/home-picture-content");
    fs::remove_all(linked);
    fs::copy(source, linked, fs::copy_options::recursive);
    const fs::path sprites = linked / "Assets/Game/UI/Sprites";
    fs::create_directories(sprites / "car");
    for (const char* type :
         {"SportsCar", "Train", "SnowBike", "BigFeetCar", "Hovercraft", "Tank", "Harvester", "MudCar"}) {
        const fs::path icon = sprites / "car" / (std::string(type) + ".png");
        if (!fs::exists(icon)) {
            fs::copy_file(sprites / ("Badge" + std::string(type) + ".png"), icon);
        }
    }
    return linked;
}

// The home screen over a loaded level at 540 x 960, through Mesa's software renderer: the upgrade
// cards are drawn along the bottom, with their price pills in the accent colour.
TEST(HomePictureTest, TheHomeScreenShowsTheUpgradeCardsOverTheLevel) {
    if (!std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER")) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    }
    engine::WindowOptions window;
    window.width = 540;
    window.height = 960;
    window.hidden = true;
    window.vsync = false;
    auto platform = std::make_unique<engine::SdlPlatform>(window);
    test::KeepLoadedModulesMapped();
    RaceOptions options;
    options.level = 3;
    options.contentDir = ContentWithIcons().string();
    HeadlessRace race(options);
    platform->BeginFrame();
    ASSERT_TRUE(race.Load());
    game::GameDataSystem::Get()->IncreaseCoin(260);
    game::UIUtility::OpenForm(game::HomeForm::UniqueId());
    for (int frame = 0; frame < 60; ++frame) {
        engine::MainLoop::Step(1, 1.0 / 60.0);
    }
    auto* form = game::UIUtility::GetForm<game::HomeForm>(game::HomeForm::UniqueId());
    ASSERT_NE(form, nullptr);
    EXPECT_GE(form->VisibleUpgradeButtonCount(), 2);

    std::vector<std::uint8_t> rgba;
    int width = 0;
    int height = 0;
    ASSERT_TRUE(engine::RenderDevice::Current().ReadScreenPixels(rgba, width, height));
    engine::SavePng("build/home-picture-test.png", rgba, width, height);
    ASSERT_EQ(width, 540);
    ASSERT_EQ(height, 960);
    // Rows from the top: the bottom third holds the cards (white faces) and the price pills (orange).
    int white = 0;
    int orange = 0;
    for (int y = height * 2 / 3; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::uint8_t* c = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
            white += c[0] > 230 && c[1] > 230 && c[2] > 230 ? 1 : 0;
            orange += c[0] > 220 && c[1] > 100 && c[1] < 190 && c[2] < 90 ? 1 : 0;
        }
    }
    EXPECT_GT(white, 2 * 100 * 150) << "no card faces";
    EXPECT_GT(orange, 2 * 80 * 30) << "no price pills";

    // Out of coins, a press floats the message up over the cards.
    game::GameDataSystem::Get()->IncreaseCoin(-260);
    form->VisibleUpgradeButton(0)->onClick().Invoke();
    for (int frame = 0; frame < 12; ++frame) {
        engine::MainLoop::Step(1, 1.0 / 60.0);
    }
    ASSERT_TRUE(engine::RenderDevice::Current().ReadScreenPixels(rgba, width, height));
    engine::SavePng("build/home-picture-test-no-coins.png", rgba, width, height);
    fs::remove_all("build/home-picture-content");
}

}  // namespace
}  // namespace app::race

// Pictures of the race HUD through Mesa's software renderer, written under build/ to be looked at:
// a race with the vehicle buttons, the progress bar and a perfect hint; the guide prompt over the
// stopped race; the vehicle choice after its reels have stopped.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/race/HeadlessRace.h"
#include "engine/core/MainLoop.h"
#include "engine/core/Time.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/render/ImageFile.h"
#include "engine/render/RenderDevice.h"
#include "game/ui/UIUtility.h"
#include "game/ui/hud/BattleForm.h"
#include "game/ui/hud/CarTransformController.h"
#include "game/ui/hud/ChooseCarTypeForm.h"
#include "game/ui/hud/NoviceGuidanceForm.h"
#include "game/ui/hud/NoviceGuideSystem.h"
#include "game/ui/hud/PerfectChangeCarForm.h"
#include "game/ui/hud/TransformCarSlot.h"
#include "tests/integration/LoadedModules.h"

namespace app::race {
namespace {

using game::UIUtility;

struct Picture {
    std::vector<std::uint8_t> rgba;
    int width = 0;
    int height = 0;
};

// Writes the frame and answers how many of its pixels are of the accent orange of the buttons.
int SaveAndCountAccent(const std::string& file) {
    Picture p;
    EXPECT_TRUE(engine::RenderDevice::Current().ReadScreenPixels(p.rgba, p.width, p.height));
    engine::SavePng(file, p.rgba, p.width, p.height);
    int accent = 0;
    for (std::size_t i = 0; i + 3 < p.rgba.size(); i += 4) {
        accent += (p.rgba[i] > 220 && p.rgba[i + 1] > 110 && p.rgba[i + 1] < 200 && p.rgba[i + 2] < 90) ? 1 : 0;
    }
    return accent;
}

// Frames of 1/60 s, before the race as in it, until `done` (at most `most`).
template <class Done>
bool Frames(int most, Done done) {
    for (int frame = 0; frame < most; ++frame) {
        if (done()) {
            return true;
        }
        engine::MainLoop::Step(1, 1.0 / 60.0);
    }
    return done();
}

TEST(HudPictureTest, TheRaceHudTheGuidePromptAndTheVehicleChoice) {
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
    options.level = 5;
    HeadlessRace race(options);
    platform->BeginFrame();
    ASSERT_TRUE(race.Load());
    UIUtility::OpenForm(game::PerfectChangeCarForm::UniqueId());
    UIUtility::OpenForm(game::BattleForm::UniqueId());
    ASSERT_TRUE(Frames(120, [] {
        auto* hud = UIUtility::GetForm<game::BattleForm>(game::BattleForm::UniqueId());
        return hud && !hud->CarTransformMenu()->IsBuilding() &&
               UIUtility::IsFormOpened(game::PerfectChangeCarForm::UniqueId());
    }));
    race.Start();
    Frames(150, [] { return false; });
    UIUtility::GetForm<game::PerfectChangeCarForm>(game::PerfectChangeCarForm::UniqueId())
        ->SetChangeCarHintImagePosition(true, 1);
    Frames(30, [] { return false; });
    EXPECT_GT(SaveAndCountAccent("build/hud-race.png"), 2000) << "the selected button and the hint";

    // The unlock guide's prompt for the row's last vehicle: the race stopped, its button pulsing.
    auto* hud = UIUtility::GetForm<game::BattleForm>(game::BattleForm::UniqueId());
    const game::CarType teach = hud->CarTransformMenu()->CurrentCarTransformIcons().back()->IconCarType();
    auto* guide = game::SystemBase::Create<game::NoviceGuideUnlockCarSystem>(teach);
    guide->PlayerCarMoveInNewRoad(teach);
    ASSERT_TRUE(Frames(60, [] { return UIUtility::IsFormOpened(game::NoviceGuidanceForm::UniqueId()); }));
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    Frames(20, [] { return false; });
    EXPECT_GT(SaveAndCountAccent("build/hud-guide.png"), 500) << "the highlighted button";
    guide->RemoveSelf();

    UIUtility::CloseForm(game::BattleForm::UniqueId());
    UIUtility::OpenForm(game::ChooseCarTypeForm::UniqueId());
    ASSERT_TRUE(Frames(600, [] {
        auto* choice = UIUtility::GetForm<game::ChooseCarTypeForm>(game::ChooseCarTypeForm::UniqueId());
        return choice && choice->IsRevealed();
    }));
    Frames(40, [] { return false; });
    EXPECT_GT(SaveAndCountAccent("build/hud-choice.png"), 2000) << "the accept button";
}

}  // namespace
}  // namespace app::race

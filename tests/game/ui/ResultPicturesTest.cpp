/*
 * Draws the shipped result windows with the real renderer and saves four PNG pictures, each
 * checked for being more than a flat frame. Set-up copies the shipped UI and car table into the
 * fixture's content folder, creates a hidden window and opens the common form. The test then opens
 * the windows in turn, lets their animations settle and shoots each one. The pictures are read
 * back from the current render device, so the platform has to exist before the first shot.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <vector>

#include "UiFixture.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageFile.h"
#include "engine/render/RenderDevice.h"
#include "game/data/settings/GameSetting.h"
#include "game/data/settings/SettingUtility.h"
#include "game/data/tables/CarTable.h"
#include "game/ui/UISystem.h"
#include "game/ui/forms/AppScoreForm.h"
#include "game/ui/forms/CommonForm.h"
#include "game/ui/forms/LoseForm.h"
#include "game/ui/forms/WinForm.h"
#include "game/ui/forms/WinNewCarUnlockingForm.h"

namespace test {
namespace {

using game::CarType;

struct Picture {
    std::vector<std::uint8_t> rgba;
    int width = 0;
    int height = 0;
};

// The shipped result screens drawn through the OpenGL renderer in a 540 x 960 window over a sky
// colour (where the race's finish shot would be), written under build/ for a look.
class ResultPicturesTest : public UiFixture {
protected:
    void SetUp() override {
        // A machine with no display gets SDL's offscreen driver. It has to be chosen before the
        // platform below starts SDL, and a driver already named in the environment is left alone.
        if (!std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER")) {
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
        }
        UiFixture::SetUp();
        const auto shipped = engine::AssetDatabase::DefaultContentRoot() / "Assets/Game";
        const auto ui = contentRoot / "Assets/Game/UI";
        std::filesystem::copy(
            shipped / "UI", ui,
            std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
        // The vehicle icons come with the race HUD's sprites; the badge stands in where they are missing.
        std::filesystem::create_directories(ui / "Sprites/car");
        std::filesystem::copy_file(ui / "Sprites/BadgeTank.png", ui / "Sprites/car/Tank.png",
                                   std::filesystem::copy_options::skip_existing);
        std::ifstream table(shipped / "Table/Car.bytes", std::ios::binary);
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(table), {}};
        game::table::CarTable::Parse(bytes);
        setting.maxLevel = 30;
        game::SettingUtility::SetGameSetting(&setting);

        engine::WindowOptions window;
        window.width = 540;
        window.height = 960;
        window.hidden = true;
        window.vsync = false;
        platform = std::make_unique<engine::SdlPlatform>(window);
        platform->BeginFrame();
        uiCamera->SetClearFlags(engine::CameraClearFlags::SolidColor);
        uiCamera->SetBackgroundColor(engine::Color(0.45f, 0.72f, 0.93f, 1.0f));
        OpenAndWait(game::CommonForm::UniqueId());
    }
    void TearDown() override {
        game::SettingUtility::SetGameSetting(nullptr);
        game::table::CarTable::Clear();
        platform.reset();
        UiFixture::TearDown();
    }

    static void StepSeconds(double seconds) { Step(static_cast<int>(seconds * 60.0 + 0.5)); }

    // Saves the frame; true when it holds a real picture (many colours, the accent of a button).
    static bool Shoot(const char* file) {
        Picture p;
        EXPECT_TRUE(engine::RenderDevice::Current().ReadScreenPixels(p.rgba, p.width, p.height));
        engine::SavePng(file, p.rgba, p.width, p.height);
        std::set<int> colours;
        int accent = 0;
        for (std::size_t i = 0; i + 3 < p.rgba.size(); i += 4) {
            const int r = p.rgba[i], g = p.rgba[i + 1], b = p.rgba[i + 2];
            // Four bits per channel are kept, so near shades count as one. The sky colour, about
            // 115, 184, 237, becomes 0x7BE and adds a single entry, so a frame of sky alone falls
            // far short of 60.
            colours.insert((r >> 4) << 8 | (g >> 4) << 4 | (b >> 4));
            accent += (r > 220 && g > 90 && g < 190 && b < 80) ? 1 : 0;  // the orange of the big button
        }
        EXPECT_GT(colours.size(), 60u) << file << ": a flat picture";
        // 2000 pixels are under half a percent of a 540 x 960 frame, so the button need not be
        // large, only present.
        EXPECT_GT(accent, 2000) << file << ": no orange button";
        return !colours.empty();
    }

    game::GameSetting setting;
    // Held by pointer so that the window can be created after the environment is set and dropped
    // before the base tear-down.
    std::unique_ptr<engine::SdlPlatform> platform;
};

TEST_F(ResultPicturesTest, WinWithUnlockProgressNewVehicleAndLose) {
    game::WinForm::OpenParameter win;
    win.gainCoinCount = 100;
    win.nextUnlockCarType = CarType::Tank;
    win.lastUnlockCarProcess = 0.2f;
    win.nextUnlockCarProcess = 0.6f;
    ui->OpenForm(game::WinForm::UniqueId(), nullptr, win);
    // 204 steps: the bar, the pause after it and the button's growth are over by then, so the
    // picture shows the finished screen.
    StepSeconds(3.4);
    EXPECT_TRUE(Shoot("build/result-win.png"));
    ui->CloseForm(game::WinForm::UniqueId());
    Step(2);

    win.lastUnlockCarProcess = 0.6f;
    win.nextUnlockCarProcess = 1.0f;
    ui->OpenForm(game::WinForm::UniqueId(), nullptr, win);
    // Full progress makes the win form open the vehicle window by itself once its bar and pause
    // are done. The test waits up to 240 steps for it, then lets the flight end.
    ASSERT_TRUE(StepUntil([&] { return ui->IsFormOpened(game::WinNewCarUnlockingForm::UniqueId()); }, 240));
    StepSeconds(2.2);
    EXPECT_TRUE(Shoot("build/result-new-vehicle.png"));
    ui->CloseForm(game::WinForm::UniqueId());
    Step(2);

    ui->OpenForm(game::LoseForm::UniqueId(), nullptr, game::LoseForm::OpenParameter{});
    StepSeconds(0.5);
    EXPECT_TRUE(Shoot("build/result-lose.png"));
    ui->CloseForm(game::LoseForm::UniqueId());
    Step(2);

    OpenAndWait(game::AppScoreForm::UniqueId());
    // Sets the stars directly instead of tapping one, then gives the window half a second to scale
    // in.
    ui->GetForm<game::AppScoreForm>(game::AppScoreForm::UniqueId())->SetActiveStarCount(4);
    StepSeconds(0.5);
    EXPECT_TRUE(Shoot("build/result-rating.png"));
}

}  // namespace
}  // namespace test

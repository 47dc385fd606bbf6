// The game's screens as a player meets them, in a hidden 540 x 960 window through Mesa's software
// renderer, the bot playing through the real flow; written under build/ to be looked at: the home
// screen with upgrades, the vehicle choice, a race with the HUD and a perfect hint, the new-vehicle
// screen, the guide's prompt, the win screen with the unlock progress and the lose screen.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/session/GameSession.h"
#include "app/session/RaceRecorder.h"
#include "engine/core/Application.h"
#include "engine/core/Backends.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageFile.h"
#include "engine/render/RenderDevice.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/data/save/PersistenceData.h"
#include "game/data/save/SaveFile.h"
#include "game/ui/UIUtility.h"
#include "game/ui/forms/HomeForm.h"
#include "game/ui/forms/LoseForm.h"
#include "game/ui/forms/WinForm.h"
#include "game/ui/forms/WinNewCarUnlockingForm.h"
#include "game/ui/hud/BattleForm.h"
#include "game/ui/hud/ChooseCarTypeForm.h"
#include "game/ui/hud/NoviceGuidanceForm.h"
#include "game/ui/hud/PerfectChangeCarForm.h"
#include "tests/integration/LoadedModules.h"

namespace {

namespace fs = std::filesystem;
using game::UIUtility;

constexpr int kUiLayerMask = 1 << 5;

template <class TForm>
TForm* Open() {
    return UIUtility::IsFormOpened(TForm::UniqueId()) ? UIUtility::GetForm<TForm>(TForm::UniqueId()) : nullptr;
}

// The world's cameras draw only around a picture: the software renderer's frames are the test's
// cost, and the game runs the same without them. The forms' camera always draws (it is cheap).
std::vector<engine::Camera*>& CamerasOff() {
    static std::vector<engine::Camera*> off;
    return off;
}

void SetWorldCamerasEnabled(bool enabled) {
    if (enabled) {
        for (engine::Camera* camera : CamerasOff()) {
            camera->SetEnabled(true);
        }
        CamerasOff().clear();
        return;
    }
    for (engine::Camera* camera : engine::Camera::allCameras()) {
        if (camera->cullingMask() != kUiLayerMask) {
            CamerasOff().push_back(camera);
        }
    }
    for (engine::Camera* camera : CamerasOff()) {
        camera->SetEnabled(false);
    }
}

struct Picture {
    std::vector<std::uint8_t> rgba;
    int width = 0;
    int height = 0;

    int Colours() const {
        std::set<int> seen;
        for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) {
            seen.insert((rgba[i] >> 4) << 8 | (rgba[i + 1] >> 4) << 4 | (rgba[i + 2] >> 4));
        }
        return static_cast<int>(seen.size());
    }
};

// One session of the game for pictures, the bot's finger held while a picture is taken.
class PictureSession {
public:
    PictureSession(int level, app::race::Autoplay autoplay, const fs::path& dataDir) {
        app::session::SessionOptions options;
        options.raceLevel = level;
        options.autoplay = autoplay;
        options.dataDir = dataDir.string();
        options.editor = true;
        options.seed = 1;
        options.menuPauseSeconds = 0.6f;
        game = std::make_unique<app::session::GameSession>(options);
    }

    // Frames until `shown` holds; then, the bot's finger held, `settle` frames more with the world
    // drawn, and the picture.
    Picture TakeWhen(const std::function<bool()>& shown, const std::string& file, int settle = 20) {
        SetWorldCamerasEnabled(false);
        for (int frame = 0; frame < 20000 && !shown() && !game->Finished(); ++frame) {
            game->RunFrame(backend);
            SetWorldCamerasEnabled(false);
        }
        EXPECT_TRUE(shown()) << file << ": " << game->Error();
        game->SetBotPaused(true);
        SetWorldCamerasEnabled(true);
        for (int frame = 0; frame < settle; ++frame) {
            game->RunFrame(backend);
        }
        Picture p;
        EXPECT_TRUE(engine::RenderDevice::Current().ReadScreenPixels(p.rgba, p.width, p.height));
        EXPECT_TRUE(engine::SavePng("build/" + file, p.rgba, p.width, p.height)) << file;
        EXPECT_EQ(p.width, 540);
        EXPECT_EQ(p.height, 960);
        EXPECT_GT(p.Colours(), 40) << file << ": a flat or blank picture";
        SetWorldCamerasEnabled(false);
        game->SetBotPaused(false);
        return p;
    }

    ~PictureSession() { SetWorldCamerasEnabled(true); }  // before the session's cameras go
    PictureSession(const PictureSession&) = delete;
    PictureSession& operator=(const PictureSession&) = delete;

    app::session::GameSession& Game() { return *game; }

private:
    engine::HeadlessBackend backend{1.0 / 60.0, false};
    std::unique_ptr<app::session::GameSession> game;
};

class GamePicturesTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER")) {
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
        }
        engine::WindowOptions window;
        window.width = 540;
        window.height = 960;
        window.hidden = true;
        window.vsync = false;
        platform = std::make_unique<engine::SdlPlatform>(window);
        test::KeepLoadedModulesMapped();
        dir = fs::temp_directory_path() / ("racer-game-pictures-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        // Coins enough for a few upgrades.
        game::PersistenceData data;
        data.coin = 400;
        game::SaveFile(dir / "save.dat", "picture", true).Write(data);
    }
    void TearDown() override { fs::remove_all(dir); }

    std::unique_ptr<engine::SdlPlatform> platform;
    fs::path dir;
};

TEST_F(GamePicturesTest, EveryScreenOfAWinALossAndAnUnlock) {
    {
        // Level 4: both menus before the race, and the big-foot truck unlocked after it.
        PictureSession session(4, app::race::Autoplay::Perfect, dir);
        session.TakeWhen([] { return Open<game::HomeForm>() != nullptr; }, "game-home.png", 40);
        session.TakeWhen(
            [] {
                const auto* choice = Open<game::ChooseCarTypeForm>();
                return choice && choice->AcceptButton()->transform()->localScale().x > 0.75f;
            },
            "game-choice.png", 30);
        session.TakeWhen(
            [] {
                const auto* hint = Open<game::PerfectChangeCarForm>();
                return Open<game::BattleForm>() && hint && hint->ChangeCarHint()->gameObject()->activeInHierarchy();
            },
            "game-race-hint.png", 12);
        session.TakeWhen([] { return Open<game::WinNewCarUnlockingForm>() != nullptr; }, "game-new-vehicle.png", 50);
    }
    {
        // Level 5 introduces the big-foot truck: the guide stops the race at its first terrain.
        PictureSession session(5, app::race::Autoplay::Perfect, dir);
        session.TakeWhen([] { return Open<game::NoviceGuidanceForm>() != nullptr; }, "game-guide.png", 30);
    }
    {
        // Level 6: two of three levels on the way to the hovercraft.
        PictureSession session(6, app::race::Autoplay::Perfect, dir);
        session.TakeWhen(
            [] {
                const auto* win = Open<game::WinForm>();
                return win && win->RewardButton()->gameObject()->activeInHierarchy() &&
                       win->RewardButton()->transform()->localScale().x > 0.75f;
            },
            "game-win.png", 30);
    }
    {
        PictureSession session(6, app::race::Autoplay::Idle, dir);
        session.TakeWhen([] { return Open<game::LoseForm>() != nullptr; }, "game-lose.png", 40);
    }
}

}  // namespace

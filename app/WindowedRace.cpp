/*
 * Runs one race in a window: sets up the platform, loads a HeadlessRace, then in each platform
 * frame reads input, steps the race and counts time in steps of 1/60 s. Once the race is over the
 * loop steps the engine itself, so the finish shot and the coin burst can play out. It ends on a
 * quit, an error, the written picture or a limit after the finish. Each BeginFrame is paired with
 * an EndFrame on the way out.
 */
#include "app/WindowedRace.h"

#include <cstdio>
#include <filesystem>
#include <vector>

#include "app/GameHost.h"
#include "app/race/HeadlessRace.h"
#include "engine/core/Application.h"
#include "engine/core/MainLoop.h"
#include "engine/platform/Input.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/render/Graphics.h"
#include "engine/render/ImageFile.h"
#include "engine/render/RenderDevice.h"
#include "framework/events/EventComponent.h"
#include "game/camera/CameraComponents.h"
#include "game/camera/LevelCameraSystem.h"
#include "game/car/CarEntity.h"
#include "game/car/change/PlayerCarChangeSystem.h"
#include "game/core/Framework.h"
#include "game/data/save/SaveFile.h"
#include "game/data/settings/GameSetting.h"
#include "game/data/settings/SettingUtility.h"
#include "game/events/CarEventArgs.h"
#include "game/race/LevelCarSystem.h"
#include "game/ui/UIUtility.h"
#include "game/ui/forms/CommonForm.h"

namespace app {
namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr double kAfterFinishSeconds = 8.0;  // the finish shot plays this long before a window closes

// The level to race when --race gives none. Anything thrown while the save is opened or read falls
// back to level 1, and a stored level of 0 or less is raised to 1, so the result is at least 1.
int SavedLevel(const CommandLine& options) {
    try {
        const std::filesystem::path dir = std::filesystem::path(
            options.dataDir.empty() ? engine::Application::persistentDataPath() : options.dataDir);
        const game::SaveFile save(dir / "save.dat", engine::Application::deviceUniqueIdentifier(), options.editor);
        return std::max(1, static_cast<int>(save.Read().level));
    } catch (const std::exception&) {
        return 1;
    }
}

// The number keys tap the vehicle buttons: key n is the level's n-th vehicle type in table order.
void TapFromKeys() {
    const game::LevelCarSystem* cars = game::LevelCarSystem::Get();
    framework::EventComponent* bus = game::Framework::EventComponent();
    if (!cars || !bus) {
        return;
    }
    int index = 0;
    // The index advances for each type, whether its key is down or not, so a key keeps its type:
    // index 0 reads Alpha1, index 2 reads Alpha3. This needs the key codes of the digits to be
    // consecutive.
    for (const auto& [type, car] : cars->LoadedPlayerCars()) {
        const auto key = static_cast<engine::KeyCode>(static_cast<int>(engine::KeyCode::Alpha1) + index);
        if (index < 8 && engine::Input::GetKeyDown(key)) {
            bus->Fire(nullptr, game::OnPlayerClickChangeCarEventArgs::Create(type));
        }
        ++index;
    }
}

// The finish shot after a win, as the race flow starts it.
void StartFinishShot(const race::RaceResult& result) {
    const game::LevelCameraSystem* cameras = game::LevelCameraSystem::Get();
    game::CameraEntity* rig = cameras ? cameras->GetCameraEntity() : nullptr;
    if (rig && result.win && !rig->ContainComponent(game::FinishLineCamera::UniqueId())) {
        rig->AddComponent<game::FinishLineCamera>();
    }
}

// Until the win screen exists: a win pays the level's coins as a burst from the middle of the screen
// into the coin counter.
void PayWinCoins(const race::RaceResult& result) {
    auto* common = game::UIUtility::GetForm<game::CommonForm>(game::CommonForm::UniqueId());
    const game::GameSetting* setting = game::SettingUtility::GameSetting();
    if (result.win && common && setting) {
        common->BurstCoinAndDiamondAnimation(setting->SuccessGainCoin(), 0, common->transform()->position(), nullptr);
    }
}

bool WritePng(const std::string& file) {
    std::vector<std::uint8_t> rgba;
    int width = 0, height = 0;
    if (!engine::RenderDevice::Current().ReadScreenPixels(rgba, width, height)) {
        return false;
    }
    return engine::SavePng(file, rgba, width, height);
}

}  // namespace

bool CanOpenWindow() {
    return engine::SdlPlatform::DisplayAvailable();
}

int RunWindowedRace(const CommandLine& options) {
    const bool picture = !options.screenshotFile.empty();
    engine::WindowOptions window;
    window.width = options.windowWidth;
    window.height = options.windowHeight;
    // A picture needs no one watching: the window stays hidden and frames do not wait for the
    // display's refresh.
    window.hidden = picture;
    window.vsync = !picture;
    std::unique_ptr<engine::SdlPlatform> platform;
    try {
        platform = std::make_unique<engine::SdlPlatform>(window);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "racer: %s\n", e.what());
        return 1;
    }
    if (picture) {
        // Matches the loop's own count of 1/60 s per frame, so --at is measured in frames and not
        // in real time.
        platform->SetFixedDelta(kFrameSeconds);
    }

    race::RaceOptions raceOptions = RaceOptionsFrom(options, options.race ? *options.race : SavedLevel(options));
    // A picture run has nobody at the keys, so it keeps the autoplay mode from the options even
    // without --autoplay.
    const bool autoplay = picture || !options.autoplay.empty();
    if (!autoplay) {
        raceOptions.autoplay = race::Autoplay::Idle;  // the keys play
    }
    raceOptions.frameSeconds = kFrameSeconds;

    // Declared after the platform and so destroyed before it on each return below.
    race::HeadlessRace game(raceOptions);
    if (!game.Load()) {
        std::fprintf(stderr, "racer: %s\n", game.Result().error.c_str());
        return 1;
    }
    game.Start();
    std::printf("racer: level %d in a %dx%d window (%s)\n", raceOptions.level, window.width, window.height,
                picture    ? "picture"
                : autoplay ? "autoplay"
                           : "keys 1-8 change the vehicle");
    std::fflush(stdout);

    double raceSeconds = 0.0;
    double afterFinish = 0.0;
    bool finishShot = false;
    bool quit = false;
    while (!quit) {
        const engine::PlatformFrame frame = platform->BeginFrame();
        quit = frame.quitRequested || engine::Input::GetKeyDown(engine::KeyCode::Escape);
        if (!autoplay) {
            TapFromKeys();
        }
        if (!game.Over()) {
            // A race that cannot go on (a system failing in every frame) ends with its error, as
            // a headless one does: no finish shot, no picture.
            if (!game.StepFrame() && !game.Result().error.empty()) {
                platform->EndFrame();
                break;
            }
        } else {
            // Runs in the first frame after the one that ended the race; the flag keeps the shot
            // and the coins from starting again.
            if (!finishShot) {
                StartFinishShot(game.Result());
                PayWinCoins(game.Result());
                finishShot = true;
            }
            engine::MainLoop::Step(1, kFrameSeconds);
            afterFinish += kFrameSeconds;
        }
        raceSeconds += kFrameSeconds;
        // The time is that at the end of the frame: the first frame counts as 1/60 s. The small
        // tolerance absorbs rounding, so --at 1 is met by frame 60 even if sixty additions of 1/60
        // land just below 1.
        if (picture && raceSeconds + 1e-9 >= options.screenshotAt) {
            const bool written = WritePng(options.screenshotFile);
            platform->EndFrame();
            if (!written) {
                std::fprintf(stderr, "racer: cannot write %s\n", options.screenshotFile.c_str());
                return 1;
            }
            const engine::FrameStats& stats = engine::Graphics::lastFrameStats();
            std::printf("racer: wrote %s at %.2f s (%d draw calls, %lld triangles)\n", options.screenshotFile.c_str(),
                        raceSeconds, stats.drawCalls, static_cast<long long>(stats.triangles));
            return 0;
        }
        platform->EndFrame();
        // A picture may be asked for well after the finish, so its run goes on for 60 s, about
        // 3600 frames, before giving up; a visible window closes after 8 s.
        if (game.Over() && afterFinish >= (picture ? 60.0 : kAfterFinishSeconds)) {
            break;
        }
    }
    // Reached by a quit, an error or the end of the wait. The result line is printed in each case;
    // the exit code is 0 only without an error and when no picture was asked for.
    const race::RaceResult& result = game.Result();
    std::printf("%s\n", result.ToJsonLine().c_str());
    if (!result.error.empty()) {
        std::fprintf(stderr, "racer: %s\n", result.error.c_str());
        return 1;
    }
    if (picture) {
        std::fprintf(stderr, "racer: the race ended before --at %g s: no picture written\n", options.screenshotAt);
        return 1;
    }
    return 0;
}

}  // namespace app

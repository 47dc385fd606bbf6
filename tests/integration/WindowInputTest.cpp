// The windowed game driven as a person drives it: mouse clicks at the buttons' places and number
// keys, pushed into SDL's event queue of a window on an X server (a private Xvfb when the session
// has none), never calls into the game: from the home screen through the vehicle choice into a race,
// one vehicle change by a click on its button and one by its number key, both in the analytics.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/bot/FormButtons.h"
#include "app/bot/ScreenTap.h"
#include "app/session/GameSession.h"
#include "app/session/RaceRecorder.h"
#include "engine/core/Screen.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/ui/RectTransform.h"
#include "game/data/save/PersistenceData.h"
#include "game/data/save/SaveFile.h"
#include "support/VirtualDisplay.h"
#include "tests/integration/LoadedModules.h"

namespace {

namespace fs = std::filesystem;

Uint32 WindowId() {
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    return window ? SDL_GetWindowID(window) : 0;
}

// A left click at a screen point (pixels from the bottom-left corner, as the game counts them).
void Click(const engine::Vector2& screen) {
    SDL_Event event{};
    event.button.windowID = WindowId();
    event.button.button = SDL_BUTTON_LEFT;
    event.button.clicks = 1;
    event.button.x = static_cast<int>(screen.x);
    event.button.y = engine::Screen::height() - static_cast<int>(screen.y);
    event.type = SDL_MOUSEBUTTONDOWN;
    event.button.state = SDL_PRESSED;
    SDL_PushEvent(&event);
    event.type = SDL_MOUSEBUTTONUP;
    event.button.state = SDL_RELEASED;
    SDL_PushEvent(&event);
}

void PressKey(SDL_Keycode key) {
    SDL_Event event{};
    event.key.windowID = WindowId();
    event.key.keysym.sym = key;
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    SDL_PushEvent(&event);
    event.type = SDL_KEYUP;
    event.key.state = SDL_RELEASED;
    SDL_PushEvent(&event);
}

int ChangeEvents(const fs::path& dir) {
    std::ifstream in(dir / "analytics" / "attribution.jsonl");
    int changes = 0;
    for (std::string line; std::getline(in, line);) {
        changes += line.find("\"qzr_pri_progress_change\"") != std::string::npos ? 1 : 0;
    }
    return changes;
}

TEST(WindowInputTest, ClicksAndNumberKeysTakeAPlayerFromTheHomeScreenIntoAChange) {
    test::EnsureDisplay();
    engine::WindowOptions window;
    window.width = 540;
    window.height = 960;
    window.vsync = false;
    auto platform = std::make_unique<engine::SdlPlatform>(window);
    platform->SetFixedDelta(1.0 / 60.0);
    platform->SetTargetFrameRate(0);
    test::KeepLoadedModulesMapped();
    const fs::path dir = fs::temp_directory_path() / "racer-window-input-test";
    fs::remove_all(dir);
    fs::create_directories(dir);
    game::SaveFile(dir / "save.dat", "input", true).Write(game::PersistenceData{});

    app::session::SessionOptions options;
    options.raceLevel = 4;  // the home screen and the vehicle choice come first
    options.dataDir = dir.string();
    options.editor = true;
    options.keys = true;
    auto game = std::make_unique<app::session::GameSession>(options);
    const auto until = [&](const std::function<bool()>& done, int frames = 1200) {
        for (int frame = 0; frame < frames && !done() && game->Error().empty(); ++frame) {
            game->RunFrame(*platform);
        }
        return done();
    };
    const auto frames = [&](int count) { until([] { return false; }, count); };

    ASSERT_TRUE(until([] { return app::bot::HomeOpen() && app::bot::StartPoint(); })) << game->Error();
    frames(30);
    Click(*app::bot::StartPoint());
    ASSERT_TRUE(until([] { return app::bot::DialogButton() != nullptr; })) << "no vehicle choice";
    Click(*app::bot::ScreenCentreOf(app::bot::DialogButton()));
    ASSERT_TRUE(until([&] { return game->Recorder().Racing() && app::bot::VehicleButtons().size() >= 3; }))
        << "no race";
    frames(30);
    Click(*app::bot::ScreenCentreOf(app::bot::VehicleButtons()[1].rect));
    frames(60);
    PressKey(SDLK_3);
    frames(60);
    EXPECT_EQ(ChangeEvents(dir), 2) << "one change by a click, one by a key";
    EXPECT_EQ(game->Error(), "");
    game.reset();
    fs::remove_all(dir);
}

}  // namespace

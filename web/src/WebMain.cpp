// The game in a browser page: the save folder is the browser's persistent storage (IDBFS), read
// before the game starts and written back whenever the game has written a file there.
#include <emscripten/emscripten.h>

#include <cstdio>
#include <exception>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "app/RaceReports.h"
#include "app/bot/FormButtons.h"
#include "app/bot/ScreenTap.h"
#include "app/session/GameSession.h"
#include "app/session/RaceRecorder.h"
#include "engine/core/Application.h"
#include "engine/render/Graphics.h"
#include "framework/core/SoundComponent.h"
#include "game/car/CarEntity.h"
#include "game/car/change/PlayerCarChangeSystem.h"
#include "game/car/detectors/CarRoadDetector.h"
#include "game/core/Framework.h"
#include "game/data/save/GameDataSystem.h"
#include "game/level/RoadEntity.h"
#include "game/services/quality/QualitySystem.h"
#include "web/src/HtmlPlatform.h"

namespace {

constexpr const char* kSaveDir = "/save";

struct Page {
    std::unique_ptr<web::HtmlPlatform> platform;
    std::unique_ptr<app::session::GameSession> game;
    app::RaceReports reports{std::string()};
    long long frames = 0;
    bool stopped = false;  // the loop was ended (an error, the game's quit)
    bool soundOpened = false;
    std::string buttons;  // the last answer of racer_buttons
};

Page& ThePage() {
    static Page* page = new Page();  // lives as long as the page
    return *page;
}

// Writes the save folder to the browser's storage when the game wrote a file there since the last
// time (web/src/storage.js compares the files' times, kept to the millisecond).
void FlushSaveIfWritten() {
    emscripten_run_script("Module.racerFlushIfWritten()");
}

void Stop(const std::string& why) {
    std::fprintf(stderr, "racer: %s\n", why.c_str());
    ThePage().stopped = true;
    emscripten_cancel_main_loop();
    emscripten_run_script("Module.racerStopped = true");
}

void Frame() {
    Page& page = ThePage();
    try {
        page.game->RunFrame(*page.platform);
        page.reports.Write(*page.game);
        ++page.frames;
        FlushSaveIfWritten();
        if (!page.game->Error().empty()) {
            Stop(page.game->Error());
        } else if (page.game->Finished()) {
            page.game->Stop();
            FlushSaveIfWritten();
            Stop("the game quit");
        }
    } catch (const std::exception& e) {
        Stop(e.what());
    }
}

nlohmann::json Point(const engine::RectTransform* rect) {
    const auto centre = app::bot::ScreenCentreOf(rect);
    return centre ? nlohmann::json::array({centre->x, centre->y}) : nlohmann::json();
}

// The player's vehicle and the one the road under it asks for, by name (null outside a race).
void AddCar(nlohmann::json& out) {
    const game::PlayerCarChangeSystem* player = game::PlayerCarChangeSystem::Get();
    const game::CarEntity* car = player ? player->CurrentActiveCar() : nullptr;
    if (!car) {
        return;
    }
    out["car"] = std::string(game::CarTypeName(car->CarType()));
    const auto* detector = car->GetComponent<game::CarRoadDetector>(game::CarRoadDetector::UniqueId());
    if (const game::RoadEntity* road = detector ? detector->CurrentRoad() : nullptr) {
        out["best"] = std::string(game::CarTypeName(road->BestCarType()));
    }
}

void AddQuality(nlohmann::json& out) {
    if (const game::QualitySystem* quality = game::QualitySystem::Get()) {
        const bool lowest = quality->CurrentQualityLevel() + 1 >= static_cast<int>(quality->Configs().size());
        out["quality"] = {{"level", quality->CurrentQualityLevel()},
                          {"frameRate", quality->FrameRate()},
                          {"target", quality->CurrentConfig().TargetFrameRate()},
                          {"lowest", lowest}};
    }
    if (const game::GameDataSystem* data = game::GameDataSystem::Get()) {
        out["savedQuality"] = data->QualityLevel();
        out["level"] = data->Level();
    }
}

}  // namespace

extern "C" {

// Called by the page once the save folder holds what the browser stored.
EMSCRIPTEN_KEEPALIVE void racer_start() {
    Page& page = ThePage();
    try {
        page.platform = std::make_unique<web::HtmlPlatform>("#canvas");
        app::session::SessionOptions options;
        options.contentDir = "/content";
        options.dataDir = kSaveDir;
        options.keys = true;
        page.game = std::make_unique<app::session::GameSession>(std::move(options));
    } catch (const std::exception& e) {
        Stop(e.what());
        return;
    }
    if (!page.game->Error().empty()) {
        Stop(page.game->Error());
        return;
    }
    emscripten_run_script("Module.racerFlushIfWritten()");  // what start-up wrote
    // A hidden page may be ended without another frame: the frame that tells the game runs now.
    page.platform->SetHiddenHandler([] {
        if (!ThePage().stopped) {
            Frame();
        }
    });
    emscripten_run_script("Module.racerStarted = true");  // the first tap may open the sound now
    std::printf("racer %s started in the browser\n", engine::Application::version().c_str());
    std::fflush(stdout);
    emscripten_set_main_loop(Frame, 0, 0);
}

// What a player can tap now, in screen pixels from the canvas's bottom-left corner, as JSON: the
// home screen's start area, the dialog and guide buttons, the vehicle buttons; and the race's state.
EMSCRIPTEN_KEEPALIVE const char* racer_buttons() {
    Page& page = ThePage();
    nlohmann::json out;
    out["frames"] = page.frames;
    out["home"] = app::bot::HomeOpen();
    if (const auto start = app::bot::StartPoint()) {
        out["start"] = nlohmann::json::array({start->x, start->y});
    }
    out["dialog"] = Point(app::bot::DialogButton());
    out["guide"] = Point(app::bot::GuideButton());
    out["vehicles"] = nlohmann::json::array();
    for (const app::bot::VehicleButton& button : app::bot::VehicleButtons()) {
        out["vehicles"].push_back({{"type", std::string(game::CarTypeName(button.type))}, {"at", Point(button.rect)}});
    }
    if (page.game) {
        out["racing"] = page.game->Recorder().Racing();
        out["races"] = page.game->Recorder().RacesDone();
    }
    out["drawCalls"] = engine::Graphics::lastFrameStats().drawCalls;
    AddCar(out);
    AddQuality(out);
    if (framework::SoundComponent* sound = game::Framework::SoundComponent()) {
        out["sound"] = std::string(sound->OutputName());
    }
    page.buttons = out.dump();
    return page.buttons.c_str();
}

// Opens the sound output, once the game's managers are there: called by the page on a tap or a key,
// so the browser lets the audio context start (web/src/sound.js). True once it is open.
EMSCRIPTEN_KEEPALIVE int racer_open_sound() {
    Page& page = ThePage();
    if (page.soundOpened) {
        return 1;
    }
    framework::SoundComponent* sound = page.game ? game::Framework::SoundComponent() : nullptr;
    if (!sound) {
        return 0;
    }
    page.soundOpened = true;
    sound->OpenOutput(framework::SoundOutput::System);
    return 1;
}

}  // extern "C"

int main() {
    // The save folder over the browser's storage, read in before the game starts (web/src/storage.js).
    emscripten_run_script("Module.racerMountSave()");
    return 0;
}

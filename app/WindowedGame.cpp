/*
 * Plays a GameSession in an SDL window, or uses a hidden one to write a single race frame as a
 * PNG. RunWindowedGame opens the platform, builds the session and then goes one of two ways.
 * WritePicture runs frames until FrameCapture has an outcome or the game is finished; the
 * interactive loop runs until the game finishes or Escape is pressed. Both ways return 0 on
 * success and 1 on an error.
 */
#include "app/WindowedGame.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/GameHost.h"
#include "app/RaceReports.h"
#include "app/session/GameSession.h"
#include "app/session/RaceRecorder.h"
#include "engine/core/MainLoop.h"
#include "engine/core/QuitSignals.h"
#include "engine/platform/Input.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/render/Graphics.h"
#include "engine/render/ImageFile.h"
#include "engine/render/RenderDevice.h"
#include "framework/core/SoundComponent.h"
#include "game/core/Framework.h"

namespace app {
namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;

// The frame as drawn, read back after the render and before it is presented.
class FrameCapture {
public:
    // The hook's lambda holds this, so the object must stay where it is: copying is deleted, and
    // the destructor removes the hook before the pointer goes stale.
    explicit FrameCapture(std::string file)
        : file(std::move(file)),
          hook(engine::MainLoop::AddHook(engine::LoopStage::Render, 1000, [this] { Capture(); })) {}
    ~FrameCapture() { engine::MainLoop::RemoveHook(hook); }
    FrameCapture(const FrameCapture&) = delete;
    FrameCapture& operator=(const FrameCapture&) = delete;

    void Arm() { armed = true; }
    // Empty until a capture was tried, then true or false for its outcome.
    std::optional<bool> Written() const { return written; }

private:
    void Capture() {
        // A failed attempt counts too, so WritePicture's loop ends instead of trying again in
        // every frame.
        if (!armed || written) {
            return;
        }
        std::vector<std::uint8_t> rgba;
        int width = 0;
        int height = 0;
        written = engine::RenderDevice::Current().ReadScreenPixels(rgba, width, height) &&
                  engine::SavePng(file, rgba, width, height);
    }

    std::string file;
    engine::MainLoop::HookId hook;
    bool armed = false;
    std::optional<bool> written;
};

int WritePicture(session::GameSession& game, engine::SdlPlatform& platform, const CommandLine& options) {
    FrameCapture capture(options.screenshotFile);
    while (!game.Finished() && !capture.Written()) {
        // The frame that reaches the time is the one captured.
        if (game.Recorder().Racing() || game.Recorder().Over()) {
            // The test runs before the frame, so one frame is added to the time so far. For --at
            // 1, a clock at 59/60 s plus 1/60 s reaches 1 and the coming frame is taken; the 1e-9
            // absorbs rounding that could leave the sum just short and cost a frame.
            if (game.Recorder().SecondsSinceStart() + kFrameSeconds + 1e-9 >= options.screenshotAt) {
                capture.Arm();
            }
        }
        game.RunFrame(platform);
    }
    if (!capture.Written()) {
        // No file name is passed, so the error row goes to standard output only.
        RaceReports(std::string()).WriteUnfinished(game, options);
        std::fprintf(stderr, "racer: %s\n",
                     game.Error().empty() ? "the game ended before the picture's time" : game.Error().c_str());
        return 1;
    }
    if (!*capture.Written()) {
        std::fprintf(stderr, "racer: cannot write %s\n", options.screenshotFile.c_str());
        return 1;
    }
    const engine::FrameStats& stats = engine::Graphics::lastFrameStats();
    std::printf("racer: wrote %s at %.2f s (%d draw calls, %lld triangles)\n", options.screenshotFile.c_str(),
                game.Recorder().SecondsSinceStart(), stats.drawCalls, static_cast<long long>(stats.triangles));
    return 0;
}

}  // namespace

bool CanOpenWindow() {
    return engine::SdlPlatform::DisplayAvailable();
}

int RunWindowedGame(const CommandLine& options) {
    const bool picture = !options.screenshotFile.empty();
    engine::WindowOptions window;
    window.width = options.windowWidth;
    window.height = options.windowHeight;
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
        // A fixed step makes the captured frame depend on the count of frames and not on the
        // machine's speed.
        platform->SetFixedDelta(kFrameSeconds);
    }
    session::SessionOptions sessionOptions = SessionOptionsFrom(options);
    if (picture && !sessionOptions.autoplay) {
        sessionOptions.autoplay = race::Autoplay::Perfect;  // a picture of a race needs a player
    }
    // Keys are on only when no bot plays, which includes the bot picked just above for a picture.
    sessionOptions.keys = !sessionOptions.autoplay;
    session::GameSession game(std::move(sessionOptions));
    // A session can already hold an error once it is built, so this is checked before the first
    // frame.
    if (!game.Error().empty()) {
        std::fprintf(stderr, "racer: %s\n", game.Error().c_str());
        return 1;
    }
    if (picture) {
        return WritePicture(game, *platform, options);
    }
    std::printf("racer: a %dx%d window (%s)\n", window.width, window.height,
                options.autoplay.empty() ? "click the buttons; keys 1-8 change the vehicle" : "autoplay");
    std::fflush(stdout);
    engine::QuitSignals::Install();
    // No report file here: CheckModes refuses --report without --headless.
    RaceReports reports{std::string()};
    bool soundOpened = false;
    while (!game.Finished()) {
        game.RunFrame(*platform);
        // The managers are known after the first frame; a headless run stays on the silent device.
        if (!soundOpened) {
            // Set before the attempt, so opening is tried once, even when there is no sound
            // component.
            soundOpened = true;
            if (framework::SoundComponent* sound = game::Framework::SoundComponent()) {
                sound->OpenOutput(framework::SoundOutput::System);
            }
        }
        // Leaves through the same Stop and last Write as a game that ends by itself.
        if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) {
            break;
        }
        reports.Write(game);
    }
    game.Stop();
    engine::QuitSignals::Uninstall();
    reports.Write(game);
    reports.WriteUnfinished(game, options);
    if (!game.Error().empty()) {
        std::fprintf(stderr, "racer: %s\n", game.Error().c_str());
        return 1;
    }
    return 0;
}

}  // namespace app

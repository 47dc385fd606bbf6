#include "app/GameHost.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "app/StartUp.h"
#include "app/StartUpRunner.h"
#include "app/StuckSystem.h"
#include "app/WindowedRace.h"
#include "app/race/HeadlessRace.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Application.h"
#include "engine/core/Backends.h"
#include "engine/core/MainLoop.h"
#include "engine/core/QuitSignals.h"
#include "engine/math/Random.h"
#include "engine/scene/GameObject.h"
#include "framework/logging/Logger.h"
#include "game/GameTypeRegistration.h"
#include "game/data/save/DataDirectoryLock.h"
#include "game/data/save/GameDataSystem.h"

namespace app {

namespace {

int RunRace(const CommandLine& options) {
    const race::RaceOptions raceOptions = RaceOptionsFrom(options, *options.race);
    const race::RaceResult result = race::RunHeadlessRace(raceOptions);
    std::printf("%s\n", result.ToJsonLine().c_str());
    std::fflush(stdout);
    if (!options.reportFile.empty() && !race::AppendRaceReport(options.reportFile, result)) {
        std::fprintf(stderr, "racer: cannot write the report to %s\n", options.reportFile.c_str());
        return 1;
    }
    return result.error.empty() ? 0 : 1;
}

// Ends the game's loop as the game's own quit does (the last progress saved) once a system has
// failed in every frame for a second, as a race ends then: nothing else would end the run.
class StuckSystemQuit {
public:
    StuckSystemQuit()
        : hook(engine::MainLoop::AddHook(engine::LoopStage::EndOfFrame, 0, [this] {
              if (!error) {
                  error = StuckSystemError();
                  if (error) {
                      engine::Application::Quit();
                  }
              }
          })) {}
    ~StuckSystemQuit() { engine::MainLoop::RemoveHook(hook); }
    StuckSystemQuit(const StuckSystemQuit&) = delete;
    StuckSystemQuit& operator=(const StuckSystemQuit&) = delete;

    std::optional<std::string> error;

private:
    engine::MainLoop::HookId hook;
};

}  // namespace

std::unique_ptr<engine::PlatformBackend> MakeRunBackend(const CommandLine& options) {
    if (options.headless) {
        // Fixed frames for a deterministic run, at the pace of real ones.
        return std::make_unique<engine::HeadlessBackend>(1.0 / 60.0, true);
    }
    return std::make_unique<engine::RealtimeBackend>();
}

race::RaceOptions RaceOptionsFrom(const CommandLine& options, int level) {
    race::RaceOptions raceOptions;
    raceOptions.level = level;
    raceOptions.autoplay = options.autoplay.empty() ? race::Autoplay::Perfect : *race::ParseAutoplay(options.autoplay);
    raceOptions.seed = options.seed.value_or(1);
    if (options.reactionSeconds) {
        raceOptions.reactionSeconds = *options.reactionSeconds;
    }
    raceOptions.contentDir = options.contentDir;
    raceOptions.dataDir = options.dataDir;
    raceOptions.editor = options.editor;
    raceOptions.logFile = options.logFile;
    return raceOptions;
}

int RunGame(const CommandLine& options) {
    if (!options.contentDir.empty()) {
        engine::AssetDatabase::SetContentRoot(options.contentDir);
    }
    if (const std::string problem = StartUpProblem(options.logFile); !problem.empty()) {
        std::fprintf(stderr, "racer: %s\n", problem.c_str());
        return 1;
    }
    if (!options.headless && (CanOpenWindow() || !options.screenshotFile.empty())) {
        // Only known here, where a window can open: the options of the game's own loop mean nothing in it.
        for (const auto& [option, given] :
             {std::pair{"--frames", options.frames != 0}, std::pair{"--console", !options.consoleAction.empty()}}) {
            if (given) {
                std::fprintf(stderr, "racer: option %s does nothing in a window (add --headless)\n", option);
                return 2;
            }
        }
        return RunWindowedRace(options);
    }
    if (options.race) {
        return RunRace(options);
    }
    game::RegisterGameTypes();
    engine::ApplicationInfo info;
    info.persistentDataPath = options.dataDir;
    info.isEditor = options.editor;
    engine::Application::Configure(info);
    game::DataDirectoryLock lock;
    if (std::string why; !lock.Acquire(engine::Application::persistentDataPath(), why)) {
        std::fprintf(stderr, "racer: %s\n", why.c_str());
        return 1;
    }
    if (options.seed) {
        engine::Random::InitState(*options.seed);
    }
    if (!options.logFile.empty() && !framework::Logger::SetLogFile(options.logFile)) {
        std::fprintf(stderr, "racer: cannot open the log file %s\n", options.logFile.c_str());
        return 1;
    }
    CreateStartScene(options.editor);
    bool consoleActionFailed = false;
    std::string startUpError;
    engine::GameObject::Create("StartUp")->AddComponent<StartUpRunner>(options.consoleAction, &consoleActionFailed,
                                                                       &startUpError);

    const std::unique_ptr<engine::PlatformBackend> backend = MakeRunBackend(options);
    std::printf("racer %s started (%s)\n", engine::Application::version().c_str(),
                options.headless ? "headless" : "real time");
    std::fflush(stdout);
    // A termination signal quits as the game's own quit does, so the last progress is saved.
    engine::QuitSignals::Install();
    StuckSystemQuit stuck;
    const int64_t frames = engine::MainLoop::Run(*backend, options.frames);
    engine::QuitSignals::Uninstall();
    std::printf("racer stopped after %lld frames\n", static_cast<long long>(frames));
    // A final save or log line that did not reach the disk is a failed run too.
    const std::string& saveFailure = game::GameDataSystem::LastWriteFailure();
    const std::string logFailure =
        framework::Logger::WriteFailed() ? "cannot write to the log file " + options.logFile : std::string();
    for (const std::optional<std::string>& error :
         {stuck.error, std::optional<std::string>(startUpError), std::optional<std::string>(saveFailure),
          std::optional<std::string>(logFailure)}) {
        if (error && !error->empty()) {
            std::fprintf(stderr, "racer: %s\n", error->c_str());
            return 1;
        }
    }
    return consoleActionFailed ? 2 : 0;
}

}  // namespace app

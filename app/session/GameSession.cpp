/*
 * Runs one whole game and decides when and why it ends. The constructor resets the engine's global
 * state, watches its console, configures the engine and creates the start scene; the host then
 * calls RunFrame until Finished says so. Problems met on the way are put into `error`, which ends
 * the session, and the first cause is kept. The race recorder works inside each frame, and
 * CheckAfterFrame reads its state once the frame is over. Stop shuts the game down, and the
 * destructor then undoes the set-up in a fixed order.
 */
#include "app/session/GameSession.h"

#include <unistd.h>

#include <cstdio>
#include <exception>
#include <system_error>
#include <utility>

#include "app/StuckSystem.h"
#include "app/bot/KeyTaps.h"
#include "app/bot/UiAutopilot.h"
#include "app/session/RaceRecorder.h"
#include "app/session/StartUpCheck.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GlobalState.h"
#include "engine/math/Random.h"
#include "engine/tasks/TaskScheduler.h"
#include "framework/console/DebugConsole.h"
#include "framework/logging/Logger.h"
#include "game/GameTypeRegistration.h"
#include "game/core/AssetPathUtility.h"
#include "game/core/Exceptions.h"
#include "game/data/save/GameDataSystem.h"
#include "game/data/save/SaveFile.h"
#include "game/flow/GameProcedure.h"
#include "game/flow/LoadNodes.h"
#include "game/flow/StartScene.h"
#include "game/level/LevelContentSetting.h"

namespace app::session {

// The errors written to the engine console while the session runs: counted, the first kept, each
// one shown on standard error with the warnings. The game's own log lines go to standard output,
// unless it is kept for a race's result alone.
class ErrorWatch {
public:
    // The sink holds `this`, so the watch must stay at one address while it is installed; that is
    // why it cannot be copied and why its destructor puts an empty sink in place.
    explicit ErrorWatch(bool quiet) {
        engine::Debug::SetSink([this, quiet](engine::LogType type, std::string_view message) {
            const int size = static_cast<int>(message.size());
            if (type == engine::LogType::Error || type == engine::LogType::Exception) {
                if (errors == 0) {
                    firstError = message;
                }
                // Counted apart from the session's totals, because TakeInto empties this pair
                // after each race while `errors` and `firstError` run on.
                if (errorsSinceRace == 0) {
                    firstErrorSinceRace = message;
                }
                ++errors;
                ++errorsSinceRace;
                std::fprintf(stderr, "racer: %.*s\n", size, message.data());
            } else if (type == engine::LogType::Warning) {
                std::fprintf(stderr, "racer: %.*s\n", size, message.data());
            } else if (!quiet) {
                std::fprintf(stdout, "%.*s\n", size, message.data());
            }
        });
    }
    ~ErrorWatch() { engine::Debug::SetSink({}); }
    ErrorWatch(const ErrorWatch&) = delete;
    ErrorWatch& operator=(const ErrorWatch&) = delete;

    // The errors since the last race was written down go with the next one's row.
    void TakeInto(race::RaceResult& result) {
        result.loggedErrors = errorsSinceRace;
        result.firstLoggedError = std::move(firstErrorSinceRace);
        errorsSinceRace = 0;
        // A moved-from string has no promised content, so it is cleared to start the next race
        // empty.
        firstErrorSinceRace.clear();
    }

    int errors = 0;
    std::string firstError;
    int errorsSinceRace = 0;
    std::string firstErrorSinceRace;
};

namespace {

// The process id keeps processes running side by side apart, the counter the sessions of one
// process: "racer-race-4711-1", then "racer-race-4711-2". Process ids come round again, so a
// folder left under the same name is emptied first.
std::filesystem::path MakeTemporaryDataDir() {
    static int counter = 0;
    auto dir = std::filesystem::temp_directory_path() /
               ("racer-race-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// The nodes held to maxLoadFrames even when a person plays, since they wait for the game and not
// for the player.
bool IsLoadNode(const game::ProcedureNodeBase* node) {
    return game::IsNode<game::GameStartUpInitNode>(node) || game::IsNode<game::FirstLoadNode>(node) ||
           game::IsNode<game::LoadNextLevelNode>(node);
}

}  // namespace

// The error watch comes before Configure, so that errors logged during the set-up are counted too.
// An early return leaves `started` false: Finished is then true at once, and Stop has nothing to
// shut down.
GameSession::GameSession(SessionOptions sessionOptions) : options(std::move(sessionOptions)) {
    engine::ResetGlobalState();
    game::RegisterGameTypes();
    errorWatch = std::make_unique<ErrorWatch>(options.raceLevel.has_value());
    const std::string autoplayName(options.autoplay ? race::AutoplayName(*options.autoplay) : "none");
    recorder = std::make_unique<RaceRecorder>(autoplayName, options.seed.value_or(1), options.maxRaceSeconds,
                                              [this](const race::RaceResult& result) {
                                                  // The result arrives const, so the logged errors are
                                                  // added to the stored copy.
                                                  races.push_back(result);
                                                  errorWatch->TakeInto(races.back());
                                              });
    if (!Configure() || !PrepareRaceLevel()) {
        return;
    }
    // The failure is only noted here; CheckAfterFrame turns it into `error` when the frame is
    // over. Later failures are logged, but the first one is kept as the cause.
    engine::TaskScheduler::SetUnobservedExceptionHandler([this](std::exception_ptr failure) {
        const std::string message = engine::DescribeException(failure);
        engine::Debug::LogError(message);
        if (flowFailure.empty()) {
            flowFailure = message;
        }
    });
    game::CreateStartScene(options.editor);
    started = true;
    if (options.autoplay) {
        autopilot =
            std::make_unique<bot::UiAutopilot>(*options.autoplay, options.reactionSeconds, options.menuPauseSeconds);
    }
    if (options.keys) {
        keyTaps = std::make_unique<bot::KeyTaps>();
    }
}

GameSession::~GameSession() {
    // A destructor must not throw: a failing teardown is logged, and the reset still runs.
    try {
        // Does nothing when the host has already stopped the session.
        Stop();
    } catch (const std::exception& e) {
        engine::Debug::LogException(e);
    }
    // What holds a pointer to this session goes before the reset. The error watch outlives the
    // reset, so a failure there is still shown, and the directory lock is released before its
    // folder is deleted.
    engine::TaskScheduler::SetUnobservedExceptionHandler(nullptr);
    autopilot.reset();
    keyTaps.reset();
    recorder.reset();
    try {
        engine::ResetGlobalState();
    } catch (const std::exception& e) {
        engine::Debug::LogException(e);
    }
    errorWatch.reset();
    dataDirectoryLock.Release();
    if (!temporaryDataDir.empty()) {
        std::error_code ignored;
        // The overload with an error code does not throw for file system errors; a folder that
        // cannot be deleted simply stays.
        std::filesystem::remove_all(temporaryDataDir, ignored);
    }
}

// The order matters: the content root is set before StartUpProblem looks at it, and the data path
// before the lock asks for it. False means `error` says why.
bool GameSession::Configure() {
    if (!options.contentDir.empty()) {
        engine::AssetDatabase::SetContentRoot(options.contentDir);
    }
    if (std::string problem = StartUpProblem(options.logFile); !problem.empty()) {
        error = std::move(problem);
        return false;
    }
    if (options.dataDir.empty() && options.raceLevel) {
        temporaryDataDir = MakeTemporaryDataDir();
    }
    engine::ApplicationInfo info;
    info.persistentDataPath = temporaryDataDir.empty() ? options.dataDir : temporaryDataDir.string();
    info.isEditor = options.editor;
    engine::Application::Configure(info);
    // A race of one level gets seed 1 when none is given, the same value the recorder writes into
    // the result. Other sessions without a seed leave the generator alone.
    if (options.seed || options.raceLevel) {
        engine::Random::InitState(options.seed.value_or(1));
    }
    // The lock is held before PrepareRaceLevel reads and rewrites the save in this directory.
    if (std::string why; !dataDirectoryLock.Acquire(engine::Application::persistentDataPath(), why)) {
        error = why;
        return false;
    }
    if (!options.logFile.empty() && !framework::Logger::SetLogFile(options.logFile)) {
        error = "cannot open the log file " + options.logFile;
        return false;
    }
    return true;
}

// Without a race level there is nothing to prepare, and the save stays as it is.
bool GameSession::PrepareRaceLevel() {
    if (!options.raceLevel) {
        return true;
    }
    const int level = *options.raceLevel;
    const std::string asset = game::AssetPathUtility::GetCommonAssetPath(game::LevelContentSetting::AssetPath(level));
    if (!engine::AssetDatabase::Exists(asset)) {
        // Fails at once rather than waiting out the load for a callback that never comes.
        error = "the level did not load: there is no level " + std::to_string(level) + " (no " + asset + ")";
        return false;
    }
    // The save names the level the flow loads: this one, whatever was played before.
    const game::SaveFile save(std::filesystem::path(engine::Application::persistentDataPath()) / "save.dat",
                              engine::Application::deviceUniqueIdentifier(), options.editor);
    game::PersistenceData data;
    try {
        data = save.Read();
    } catch (const std::exception&) {
        // A save that Read rejects does not stop the race: default data takes its place, and the
        // level is set on top.
        data = game::PersistenceData{};
    }
    data.level = level;
    data.currentLevel = level;
    try {
        save.Write(data);
    } catch (const std::exception& e) {
        error = std::string("cannot set the race's level in the save: ") + e.what();
        return false;
    }
    return true;
}

// With levels = 3 the session ends once the third race is done; with levels = 0 and no race level
// the count never ends it. RacesDone rises only after the evaluation, so a race's result screen
// still gets its frames.
bool GameSession::Finished() const {
    if (!error.empty() || stopped || !started || engine::Application::quitRequested()) {
        return true;
    }
    const int done = recorder->RacesDone();
    return (options.raceLevel && done >= 1) || (options.levels > 0 && done >= options.levels);
}

void GameSession::RunFrame(engine::PlatformBackend& backend) {
    if (Finished()) {
        return;
    }
    // The recorder's end-of-frame hook runs inside this call, so the checks below see what it
    // wrote in this very frame.
    engine::MainLoop::RunOneFrame(backend);
    ++frames;
    CheckAfterFrame();
}

// The checks run from the most direct cause to the vaguest, and each returns once it has set
// `error`, so the time-out at the end cannot cover up a known failure.
void GameSession::CheckAfterFrame() {
    if (std::optional<std::string> stuck = StuckSystemError()) {
        error = std::move(*stuck);
        return;
    }
    // A node whose work failed never leaves: the game would wait on a covered screen for ever.
    if (!flowFailure.empty()) {
        error = (startUpDone ? "the game cannot go on: " : "the start-up cannot finish: ") + flowFailure;
        return;
    }
    const game::ProcedureNodeBase* node = game::GameProcedure::RunningNode();
    // Zero on the first frame end that sees a node, then one more each time: three in a row give
    // 0, 1, 2. The stored pointer is only compared, never followed, so the node may be gone by
    // then.
    framesInNode = node == lastNode ? framesInNode + 1 : 0;
    lastNode = node;
    // Becomes true once, when the first node after the start-up one runs, so the console action
    // cannot run twice.
    if (!startUpDone && node && !game::IsNode<game::GameStartUpInitNode>(node)) {
        startUpDone = true;
        RunConsoleAction();
    }
    // A race given up by the recorder, for example past its time limit, ends the whole session.
    if (recorder->Racing() && !recorder->Current().error.empty()) {
        error = recorder->Current().error;
        return;
    }
    // Loads wait for callbacks that a missing asset never makes; a bot never leaves a screen for
    // ever either. A person may look at a menu as long as they like.
    const bool waitingTooLong =
        (IsLoadNode(node) || (autopilot && !recorder->Racing())) && framesInNode > options.maxLoadFrames;
    if (waitingTooLong) {
        error = std::string(startUpDone ? "the level did not load" : "the start-up did not finish") + " within " +
                std::to_string(options.maxLoadFrames) + " frames";
        if (!IsLoadNode(node)) {
            // Replaces the text above when the game hangs in a node that loads nothing, naming
            // that node's type instead.
            error = "the game did not move on from " + (node ? game::FullTypeName(typeid(*node)) : "nothing") +
                    " within " + std::to_string(options.maxLoadFrames) + " frames";
        }
        // The first error of the whole session is added, as it may name the asset or step behind
        // the wait.
        if (errorWatch->errors > 0) {
            error += ": " + errorWatch->firstError;
        }
    }
}

// The game quits whether or not the action was found, and Finished sees the quit request. For an
// unknown name the log lists the actions that exist.
void GameSession::RunConsoleAction() {
    if (options.consoleAction.empty()) {
        return;
    }
    if (!framework::DebugConsole::Run(options.consoleAction)) {
        consoleActionFailed = true;
        std::string known;
        for (const std::string& name : framework::DebugConsole::Actions()) {
            known += (known.empty() ? "" : ", ") + name;
        }
        engine::Debug::LogError("racer: no console action '" + options.consoleAction + "' (known: " + known + ")");
    }
    engine::Application::Quit();
}

void GameSession::Stop() {
    if (stopped) {
        return;
    }
    // Set before the shutdown, so that if it throws, the destructor's call does not run it a
    // second time.
    stopped = true;
    if (!started) {
        return;
    }
    engine::MainLoop::Shutdown();
    // The last save and log lines that did not reach the disk fail the run too.
    if (error.empty() && !game::GameDataSystem::LastWriteFailure().empty()) {
        error = game::GameDataSystem::LastWriteFailure();
    }
    if (error.empty() && framework::Logger::WriteFailed()) {
        error = "cannot write to the log file " + options.logFile;
    }
}

void GameSession::SetBotPaused(bool paused) {
    if (autopilot) {
        autopilot->SetPaused(paused);
    }
}

// Zero when no bot plays.
int GameSession::VehicleTaps() const {
    return autopilot ? autopilot->VehicleTaps() : 0;
}

// The total of the session, unlike `loggedErrors` in a result, which covers only the errors since
// the race before.
int GameSession::LoggedErrors() const {
    return errorWatch->errors;
}

const std::string& GameSession::FirstLoggedError() const {
    return errorWatch->firstError;
}

}  // namespace app::session

/*
 * Plays one race from start-up to result by stepping the engine's main loop at a fixed frame time.
 * The constructor resets the global state and sets up the process, Load steps frames until the
 * level coroutine completes, Start puts both cars in motion, and StepFrame advances and records
 * until Finish or a failure sets `over`. Failures met on the way become text in `result.error`.
 * RaceWatch gathers the finish events and console errors that StepFrame and Finish read. The
 * destructor unloads the level and resets the global state again for the next race.
 */
#include "app/race/HeadlessRace.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <exception>
#include <optional>
#include <system_error>
#include <vector>

#include "app/StartUp.h"
#include "app/StuckSystem.h"
#include "app/race/RaceAutopilot.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GlobalState.h"
#include "engine/core/MainLoop.h"
#include "engine/math/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "framework/events/EventComponent.h"
#include "framework/logging/Logger.h"
#include "game/GameTypeRegistration.h"
#include "game/camera/CameraEntity.h"
#include "game/camera/LevelCameraSystem.h"
#include "game/car/CarAssembly.h"
#include "game/car/CarEntity.h"
#include "game/car/change/AiCarChangeSystem.h"
#include "game/car/change/PlayerCarChangeSystem.h"
#include "game/car/engine/CarEngine.h"
#include "game/core/AssetPathUtility.h"
#include "game/core/Framework.h"
#include "game/core/ResourceUtility.h"
#include "game/core/SystemEntry.h"
#include "game/data/save/GameDataSystem.h"
#include "game/events/CarEventArgs.h"
#include "game/flow/GameProcedure.h"
#include "game/flow/LevelRacingNode.h"
#include "game/level/LevelContentSetting.h"
#include "game/level/LevelContentSettingSystem.h"
#include "game/level/LevelRoadSystem.h"
#include "game/level/LevelSceneLoadSystem.h"
#include "game/level/LevelTimerSystem.h"
#include "game/level/SkyBoxSystem.h"
#include "game/race/LevelCarSystem.h"
#include "game/services/analytics/ReportEventSystem.h"
#include "game/ui/UIUtility.h"
#include "game/ui/forms/CommonForm.h"

namespace app::race {

using game::SystemBase;

// What the race hears while it runs: the cars at the finish (from the event bus, in arrival order)
// and the errors written to the engine console.
class RaceWatch {
public:
    RaceWatch() {
        // One slot for each side, so noting the two finishers does not allocate during a race
        // frame.
        finished.reserve(2);
        // The sink captures `this`, so the watch must stay at one address for as long as it is
        // installed. That is why copying is deleted and the destructor puts an empty sink in its
        // place.
        engine::Debug::SetSink([this](engine::LogType type, std::string_view message) {
            if (type == engine::LogType::Error || type == engine::LogType::Exception) {
                if (errors == 0) {
                    firstError = message;
                }
                ++errors;
                // A string_view need not end in a zero byte, so its length is passed as the
                // precision.
                std::fprintf(stderr, "racer: %.*s\n", static_cast<int>(message.size()), message.data());
            }
        });
    }
    ~RaceWatch() { engine::Debug::SetSink({}); }
    RaceWatch(const RaceWatch&) = delete;
    RaceWatch& operator=(const RaceWatch&) = delete;

    void Listen(framework::EventComponent* eventBus) {
        bus = eventBus;
        bus->Subscribe(game::OnCarReachFinishLineEventArgs::UniqueId(), this, &RaceWatch::OnCarReachFinishLine);
    }
    void StopListening() {
        // The stored pointer is used only while the framework still hands out the same bus. After
        // a reset or replacement it is merely forgotten, so calling this twice does nothing more.
        if (bus && bus == game::Framework::EventComponent()) {
            bus->Unsubscribe(game::OnCarReachFinishLineEventArgs::UniqueId(), this, &RaceWatch::OnCarReachFinishLine);
        }
        bus = nullptr;
    }

    std::vector<game::CarEntity*> finished;
    int errors = 0;
    std::string firstError;

private:
    void OnCarReachFinishLine(void* /*sender*/, game::OnCarReachFinishLineEventArgs& e) {
        // Finish reads the size of this list to tell a lone winner from a tie, and its front as
        // the winner.
        finished.push_back(e.CarEntity());
    }

    framework::EventComponent* bus = nullptr;
};

namespace {

// The level setting of `level` (not the save's level: a race names its level) and its scene, then
// the level build order, with the coin counter as its only form.
engine::Task<void> LoadLevelAsync(int level) {
    auto* settings = SystemBase::Create<game::LevelContentSettingSystem>();
    const game::LevelContentSetting* setting =
        co_await game::ResourceUtility::LoadAssetAsync<game::LevelContentSetting>(
            game::LevelContentSetting::AssetPath(level), true);
    settings->SetLevelContentSetting(setting);
    co_await SystemBase::Create<game::LevelSceneLoadSystem>()->LoadSceneAsync();

    co_await SystemBase::Create<game::LevelRoadSystem>()->LoadInitialContentAsync();
    auto* cars = SystemBase::Create<game::LevelCarSystem>();
    // Awaited to the end before Race() is read: both change systems and the camera system are
    // built on that one race.
    co_await cars->LoadAsync();
    auto* player = SystemBase::Create<game::PlayerCarChangeSystem>(cars->Race());
    auto* opponent = SystemBase::Create<game::AiCarChangeSystem>(cars->Race());
    game::GameUtility::AddCarReadyComponents(player->CurrentActiveCar(), true);
    game::GameUtility::AddCarReadyComponents(opponent->CurrentActiveCar(), false);
    co_await SystemBase::Create<game::LevelCameraSystem>(cars->Race())->LoadAsync();
    co_await game::UIUtility::OpenFormAsync(game::CommonForm::UniqueId());
    // Counted only after every step above has succeeded, since an exception leaves the coroutine
    // earlier. Start reports this number with the level start.
    if (game::GameDataSystem* data = game::GameDataSystem::Get()) {
        data->IncreaseLoadLevelTimes();
    }
}

engine::Task<void> LoadAsync(int level) {
    co_await app::StartUpAsync();
    co_await LoadLevelAsync(level);
}

std::filesystem::path MakeTemporaryDataDir() {
    // The process id keeps concurrent processes apart and the counter keeps races within one
    // process apart: the second race of process 4321 gets "racer-race-4321-2". A folder left under
    // the same name by an earlier process is emptied first, so the race starts without old save
    // data.
    static int counter = 0;
    auto dir = std::filesystem::temp_directory_path() /
               ("racer-race-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// The side's speed while its car still races (has its engine); nothing after its run-out began.
std::optional<float> RacingSpeedOf(const game::CarChangeSystem* side) {
    const game::CarEntity* car = side ? side->CurrentActiveCar() : nullptr;
    // The engine component is the sign that a car still races. An empty answer tells the caller to
    // keep the speed it noted last, which a plain 0 could not express.
    if (!car || !car->ContainComponent(game::CarEngine::UniqueId())) {
        return std::nullopt;
    }
    return car->Speed();
}

}  // namespace

// Problems with the data folder or the log file are noted in the result instead of thrown, so
// construction goes on and Load refuses to start. The body reads the member `options`, as the
// parameter has been moved from.
HeadlessRace::HeadlessRace(RaceOptions raceOptions) : options(std::move(raceOptions)) {
    result.level = options.level;
    result.autoplay = std::string(AutoplayName(options.autoplay));
    result.seed = options.seed;
    result.winner = "None";

    // Comes before all other set-up: a later reset would undo the registrations and settings made
    // below.
    engine::ResetGlobalState();
    game::RegisterGameTypes();
    if (!options.contentDir.empty()) {
        engine::AssetDatabase::SetContentRoot(options.contentDir);
    }
    // The path is remembered only for a folder made here. The destructor deletes what this member
    // names, so a folder given by the caller is never removed.
    if (options.dataDir.empty()) {
        temporaryDataDir = MakeTemporaryDataDir();
    }
    engine::ApplicationInfo info;
    info.persistentDataPath = options.dataDir.empty() ? temporaryDataDir.string() : options.dataDir;
    info.isEditor = options.editor;
    engine::Application::Configure(info);
    engine::Random::InitState(options.seed);
    // Only a folder given by the caller needs the lock, as the temporary one has a name of its own
    // for each race.
    if (std::string why; !options.dataDir.empty() && !dataDirectoryLock.Acquire(options.dataDir, why)) {
        result.error = why;
    }
    if (!options.logFile.empty() && !framework::Logger::SetLogFile(options.logFile)) {
        result.error = "cannot open the log file " + options.logFile;
    }
    // Installed before the start scene is built, so errors logged while building it are counted
    // too.
    watch = std::make_unique<RaceWatch>();
    CreateStartScene();
}

HeadlessRace::~HeadlessRace() {
    // A destructor must not throw: a failing teardown is logged, and the reset still runs.
    try {
        // Unsubscribed first, so nothing the unload sets off can still add a finisher. The watch
        // remains the console sink until both teardown steps are through, which keeps their errors
        // visible.
        watch->StopListening();
        UnloadLevel();
    } catch (const std::exception& e) {
        engine::Debug::LogException(e);
    }
    // A separate try block, so a failed unload does not skip the reset that the next race in this
    // process relies on.
    try {
        engine::ResetGlobalState();
    } catch (const std::exception& e) {
        engine::Debug::LogException(e);
    }
    watch.reset();
    if (!temporaryDataDir.empty()) {
        // With an error code, a file that cannot be deleted is ignored instead of raising a
        // filesystem exception inside the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(temporaryDataDir, ignored);
    }
}

void HeadlessRace::UnloadLevel() {
    // As the level unload does, while the bus and the entity manager still run: the cars and the
    // road are hidden and their components let go of their subscriptions.
    if (!game::SystemEntry::Instance()) {
        return;
    }
    game::UIUtility::CloseForm(game::CommonForm::UniqueId());
    // Roughly the build order backwards: the camera and change systems go before the car system
    // whose race they were given, and the road goes after the cars.
    for (int id : {game::LevelCameraSystem::UniqueId(), game::AiCarChangeSystem::UniqueId(),
                   game::PlayerCarChangeSystem::UniqueId(), game::LevelCarSystem::UniqueId(),
                   game::RoadSystem::UniqueId(), game::LevelTimerSystem::UniqueId(), game::SkyBoxSystem::UniqueId()}) {
        // Caught for each system by itself, so one that fails to shut down does not keep the rest
        // from being removed.
        try {
            game::SystemEntry::RemoveSystem(id);
        } catch (const std::exception& e) {
            engine::Debug::Write(engine::LogType::Exception, e.what());
        }
    }
}

void HeadlessRace::CreateStartScene() {
    app::CreateStartScene(options.editor);
    // Held as a plain pointer that this class never deletes. The component exists throughout the
    // load but taps nothing, because its racing flag stays false until Start.
    autopilot = engine::GameObject::Create("RaceAutopilot")->AddComponent<RaceAutopilot>();
    autopilot->Configure(options.autoplay, options.reactionSeconds);
}

bool HeadlessRace::Load() {
    // An error noted by the constructor takes precedence, then a start-up problem, then a missing
    // level asset. None of these costs a frame.
    if (result.error.empty()) {
        if (std::string problem = StartUpProblem(options.logFile); !problem.empty()) {
            result.error = std::move(problem);
        } else if (const std::string level = game::LevelContentSetting::AssetPath(options.level);
                   !engine::AssetDatabase::Exists(game::AssetPathUtility::GetCommonAssetPath(level))) {
            // Fails at once rather than waiting out the load for a callback that never comes.
            result.error = "the level did not load: there is no level " + std::to_string(options.level) + " (no " +
                           game::AssetPathUtility::GetCommonAssetPath(level) + ")";
        }
    }
    if (!result.error.empty()) {
        over = true;
        return false;
    }
    // Framework fills its handles on its first frame; the start-up reads them.
    engine::MainLoop::Step(1, options.frameSeconds);
    // The bus is known only after the step above, and the subscription is in place before the load
    // begins.
    watch->Listen(game::Framework::EventComponent());
    engine::Task<void> load = LoadAsync(options.level);
    // Each step gives the awaited work one more frame to move on. With the defaults, 6000 frames
    // of 1/60 s allow 100 s of engine time, however long that takes in real time.
    for (int frame = 0; frame < options.maxLoadFrames && !load.IsCompleted(); ++frame) {
        engine::MainLoop::Step(1, options.frameSeconds);
        if (FailWhenStuck()) {
            return false;
        }
    }
    if (!load.IsCompleted()) {
        result.error = "the level did not load within " + std::to_string(options.maxLoadFrames) + " frames";
        // A load that hangs has no exception of its own to show, so the first console error is
        // added as a clue to the cause.
        if (watch->errors > 0) {
            result.error += ": " + watch->firstError;
        }
        over = true;
        return false;
    }
    try {
        // A completed load may still have failed: its exception comes out here and becomes the
        // result's error.
        load.GetResult();
    } catch (const std::exception& e) {
        result.error = e.what();
        over = true;
        return false;
    }
    loaded = true;
    return true;
}

// Does nothing before a successful Load or on a second call. No frame is stepped in here, so the
// timer, both cars, the racing node and the autopilot all begin with the first StepFrame.
void HeadlessRace::Start() {
    if (!loaded || started) {
        return;
    }
    started = true;
    game::GameDataSystem* data = game::GameDataSystem::Get();
    if (game::ReportEventSystem* report = game::ReportEventSystem::Get()) {
        // Without save data the load count is reported as 0.
        report->ReportLevelStart(options.level, data ? data->LoadLevelTimes() : 0);
    }
    SystemBase::Create<game::SkyBoxSystem>();
    SystemBase::Create<game::LevelTimerSystem>()->StartWatch();
    auto* player = game::PlayerCarChangeSystem::Get();
    auto* opponent = game::AiCarChangeSystem::Get();
    player->ResetPlayerChangeCarTime();
    game::GameUtility::AddCarGameStartComponents(player->CurrentActiveCar());
    game::GameUtility::AddCarGameStartComponents(opponent->CurrentActiveCar());
    auto racing = std::make_shared<game::LevelRacingNode>();
    racing->SetID(3);
    if (const game::LevelCameraSystem* cameras = game::LevelCameraSystem::Get();
        cameras && cameras->GetCameraEntity()) {
        game::CameraEntity* rig = cameras->GetCameraEntity();
        rig->SwitchToVirtualCameraConfig(&rig->FollowCamera(), true, true);
    }
    game::GameProcedure::Current()->StartProcedureFrom(racing);
    autopilot->SetRacing(true);
    // The whole track up front: race frames allocate nothing.
    margin.Reserve(static_cast<std::size_t>(std::ceil(options.maxRaceSeconds / options.frameSeconds)) + 2);
}

bool HeadlessRace::StepFrame() {
    if (over || !started) {
        return false;
    }
    // Taken before the step, because a car may cross the line and lose its engine within it. The
    // last speed noted while racing then stands.
    RecordRacingSpeeds();
    engine::MainLoop::Step(1, options.frameSeconds);
    ++result.frames;
    RecordPositions();
    const game::LevelTimerSystem* timer = game::LevelTimerSystem::Get();
    // A finish is looked at before a stuck system, so a race decided in this frame keeps its
    // result. The time limit must be exceeded, not just reached.
    if (!watch->finished.empty() || (timer && timer->RacingSeconds() > options.maxRaceSeconds)) {
        Finish();
    } else if (FailWhenStuck()) {
        // FailWhenStuck has already filled in the error and set `over`; only the tapping is left
        // to stop.
        autopilot->SetRacing(false);
    }
    return !over;
}

bool HeadlessRace::FailWhenStuck() {
    // A system that fails every frame would keep the race from ever ending.
    std::optional<std::string> stuck = StuckSystemError();
    if (!stuck) {
        return false;
    }
    // Load and StepFrame both end through here, so the error counts are copied at once for callers
    // that step the race themselves and read Result().
    result.error = std::move(*stuck);
    result.loggedErrors = watch->errors;
    result.firstLoggedError = watch->firstError;
    over = true;
    return true;
}

void HeadlessRace::RecordRacingSpeeds() {
    // Overwritten only while the side races: a car noted at 30 that then loses its engine stays at
    // 30.
    if (const std::optional<float> speed = RacingSpeedOf(game::PlayerCarChangeSystem::Get())) {
        result.playerFinalSpeed = *speed;
    }
    if (const std::optional<float> speed = RacingSpeedOf(game::AiCarChangeSystem::Get())) {
        result.npcFinalSpeed = *speed;
    }
}

void HeadlessRace::RecordPositions() {
    const game::CarEntity* player =
        game::PlayerCarChangeSystem::Get() ? game::PlayerCarChangeSystem::Get()->CurrentActiveCar() : nullptr;
    const game::CarEntity* npc =
        game::AiCarChangeSystem::Get() ? game::AiCarChangeSystem::Get()->CurrentActiveCar() : nullptr;
    const game::LevelTimerSystem* timer = game::LevelTimerSystem::Get();
    // A sample needs both cars and the clock from the same frame; if one is absent the frame is
    // left out, so the margin never compares different moments.
    if (player && npc && timer) {
        margin.Record(timer->RacingSeconds(), player->transform()->position().z, npc->transform()->position().z);
    }
}

// Reached by a finish or by the time limit; the watch's list tells which. On a time-out the winner
// stays "None" and the error set below makes the outcome "Error".
void HeadlessRace::Finish() {
    over = true;
    autopilot->SetRacing(false);
    game::LevelTimerSystem* timer = game::LevelTimerSystem::Get();
    const auto* player = game::PlayerCarChangeSystem::Get();
    result.finished = !watch->finished.empty();
    // Both arrivals were noted within one step, since the race ends after the first frame that has
    // any.
    if (watch->finished.size() >= 2) {
        result.win = true;  // both cars in the same update: a tie counts as the player's
        result.winner = "Both";
    } else if (watch->finished.size() == 1) {
        result.win = watch->finished.front()->IsPlayer();
        result.winner = result.win ? "Player" : "Npc";
    }
    if (timer) {
        float seconds = 0.0f;
        float realSeconds = 0.0f;
        timer->StopWatch(seconds, realSeconds);
        result.raceSeconds = realSeconds;
    }
    result.changes = autopilot->Requests();
    result.perfectChanges = player ? player->PerfectChangeCount() : 0;
    result.playerBonusRate = player ? player->PlayerPerfectChangeCarSpeedUpTotalRate() : 0.0f;
    result.marginMetres = margin.Metres();
    result.marginSeconds = margin.Seconds();
    // Repeated after the last step: a side that still has its engine gets its speed as of this
    // frame, while one already in its run-out keeps the earlier value.
    RecordRacingSpeeds();
    if (!result.finished) {
        result.error = "no car reached the finish within " + std::to_string(options.maxRaceSeconds) + " s";
    }
    result.loggedErrors = watch->errors;
    result.firstLoggedError = watch->firstError;
}

RaceResult HeadlessRace::Run() {
    if (Load()) {
        Start();
        while (StepFrame()) {
        }
    }
    // Copied on every path, so a race that failed in Load also reports its console errors.
    result.loggedErrors = watch->errors;
    result.firstLoggedError = watch->firstError;
    return result;
}

RaceResult RunHeadlessRace(const RaceOptions& options) {
    HeadlessRace race(options);
    // Run returns a copy of the result before the destructor unloads the level, so errors logged
    // during teardown are not counted in it.
    return race.Run();
}

}  // namespace app::race

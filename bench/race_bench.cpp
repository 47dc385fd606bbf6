// Whole headless races on the shipped content: how many simulated seconds one wall second runs
// (goal: at least 500 on a level with a crop field, walls and water), the physics world step, how
// many allocations each race frame makes (goal: 0), and the whole racer process's CPU time of one
// race unpinned and pinned to one core (goal: unpinned CPU at most 1.3x pinned, and unpinned wall
// time no more than pinned). A counting global allocator counts operator new, which
// Bullet's heap takes its memory from too. Loading is not measured. Allocations are reported per
// steady frame, per vehicle change (its frame and the seconds of its effects) and per frame of the
// guide's prompts (the race held at time scale 0), each apart.
//
// RACER_ALLOC_TRACE=1 also prints the call stacks of the allocations made in steady race frames (no
// vehicle change in the last seconds), most frequent first (addresses; resolve them with addr2line -f -C -e
// race_bench).

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "app/race/HeadlessRace.h"
#include "app/session/GameSession.h"
#include "counting/CountingAllocator.h"
#include "engine/core/Backends.h"
#include "engine/core/MainLoop.h"
#include "engine/core/Time.h"
#include "game/car/CarEntity.h"
#include "game/car/change/AiCarChangeSystem.h"
#include "game/car/change/PlayerCarChangeSystem.h"

namespace {

using app::race::Autoplay;
using app::race::HeadlessRace;
using app::race::RaceOptions;
using Clock = std::chrono::steady_clock;

// A change's smoke and right-change effect run for 2 s of real time; a little margin on top.
constexpr double kChangeEffectsSeconds = 2.5;

// One race per iteration; the race frames are timed by hand, the load is not.
void RaceBench(benchmark::State& state, Autoplay autoplay) {
    RaceOptions options;
    options.level = static_cast<int>(state.range(0));
    options.autoplay = autoplay;
    double simulated = 0.0;
    double wall = 0.0;
    long frames = 0;
    long counted = 0;
    long framesAllocating = 0;
    long quietFrames = 0;
    long quietAllocations = 0;
    long changes = 0;
    long changeFrames = 0;       // frames with a new car on either side
    long changeAllocations = 0;  // made from a change's frame until its effects are over
    long promptFrames = 0;       // the guide holds the race (time scale 0) for a prompt
    long promptAllocations = 0;
    double physicsSeconds = 0.0;
    long physicsSteps = 0;
    for (auto _ : state) {
        HeadlessRace race(options);
        if (!race.Load()) {
            state.SkipWithError(race.Result().error.c_str());
            return;
        }
        race.Start();
        // Around the world step (order 0 of the physics stage, installed with the scene).
        Clock::time_point stepStart;
        const auto before = engine::MainLoop::AddHook(engine::LoopStage::PhysicsStep, -1000,
                                                      [&stepStart] { stepStart = Clock::now(); });
        const auto after = engine::MainLoop::AddHook(engine::LoopStage::PhysicsStep, 0, [&] {
            physicsSeconds += std::chrono::duration<double>(Clock::now() - stepStart).count();
            ++physicsSteps;
        });
        const long allocationsBefore = counting::Allocations();
        counting::SetCounting(true);
        const auto start = Clock::now();
        const game::CarEntity* playerCar = nullptr;
        const game::CarEntity* npcCar = nullptr;
        long lastChangeFrame = 0;
        bool changed = false;  // this race's: the first seconds of the next race are its start's
        for (long frame = 0;; ++frame) {
            const long before = counting::Allocations();
            const bool running = race.StepFrame();
            const long made = counting::Allocations() - before;
            framesAllocating += made > 0 ? 1 : 0;
            if (!running) {
                counting::EndFrameTrace(false);
                break;
            }
            // A change (either side) and its effects allocate for a while; the frames after that
            // and before the finish are the race's steady state.
            const game::CarEntity* p = game::PlayerCarChangeSystem::Get()->CurrentActiveCar();
            const game::CarEntity* n = game::AiCarChangeSystem::Get()->CurrentActiveCar();
            if (engine::Time::timeScale() == 0.0f) {
                // The guide's prompt: the race stands still while its form opens.
                ++promptFrames;
                promptAllocations += made;
                counting::EndFrameTrace(false);
            } else if (p != playerCar || n != npcCar) {
                // The first frame only finds the cars the race started with.
                changed = changed || playerCar || npcCar;
                changeFrames += playerCar || npcCar ? 1 : 0;
                changeAllocations += playerCar || npcCar ? made : 0;
                playerCar = p;
                npcCar = n;
                lastChangeFrame = frame;
                counting::EndFrameTrace(false);
            } else if ((frame - lastChangeFrame) * options.frameSeconds > kChangeEffectsSeconds) {
                ++quietFrames;
                quietAllocations += made;
                counting::EndFrameTrace(true);
            } else {
                changeAllocations += changed ? made : 0;
                counting::EndFrameTrace(false);
            }
        }
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        counting::SetCounting(false);
        engine::MainLoop::RemoveHook(before);
        engine::MainLoop::RemoveHook(after);
        state.SetIterationTime(seconds);
        wall += seconds;
        simulated += race.Result().frames * options.frameSeconds;
        frames += race.Result().frames;
        counted += counting::Allocations() - allocationsBefore;
        changes += race.Result().changes;
    }
    state.counters["simSecondsPerWallSecond"] = simulated / wall;
    state.counters["physicsStepMs"] = physicsSteps ? physicsSeconds * 1000.0 / static_cast<double>(physicsSteps) : 0.0;
    state.counters["framesPerRace"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
    state.counters["allocsPerFrame"] = static_cast<double>(counted) / static_cast<double>(frames);
    state.counters["allocsPerSteadyFrame"] =
        quietFrames ? static_cast<double>(quietAllocations) / static_cast<double>(quietFrames) : 0.0;
    state.counters["steadyFrames"] = static_cast<double>(quietFrames) / static_cast<double>(state.iterations());
    state.counters["framesAllocating"] =
        static_cast<double>(framesAllocating) / static_cast<double>(state.iterations());
    state.counters["allocsPerChange"] =
        changeFrames ? static_cast<double>(changeAllocations) / static_cast<double>(changeFrames) : 0.0;
    state.counters["allocsPerPromptFrame"] =
        promptFrames ? static_cast<double>(promptAllocations) / static_cast<double>(promptFrames) : 0.0;
    state.counters["changesPerRace"] = static_cast<double>(changes) / static_cast<double>(state.iterations());
    if (counting::Tracing()) {
        counting::PrintAllocationSites();
    }
}

void PerfectRace(benchmark::State& state) {
    RaceBench(state, Autoplay::Perfect);
}
void WrongRace(benchmark::State& state) {
    RaceBench(state, Autoplay::Wrong);
}
void IdleRace(benchmark::State& state) {
    RaceBench(state, Autoplay::Idle);
}

// Every level, each way of playing (goal: at least 1000 simulated s per wall s for all). Level 14 has
// crop fields, walls and water.
BENCHMARK(PerfectRace)->DenseRange(1, 30)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(WrongRace)->DenseRange(1, 30)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(IdleRace)->DenseRange(1, 30)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

// The whole game as a player goes through it, in this process: start-up, the home screen, the vehicle
// choice, the race and its result screens, the next level, for the first N levels from a new save,
// played perfectly (goal: at least 500 simulated s per wall s, on one core: run under taskset).
void WholeGame(benchmark::State& state) {
    double simulated = 0.0;
    double wall = 0.0;
    long races = 0;
    for (auto _ : state) {
        const std::filesystem::path dir =
            std::filesystem::temp_directory_path() / ("racer-bench-game-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        const auto start = Clock::now();
        long long frames = 0;
        {
            app::session::SessionOptions options;
            options.dataDir = dir.string();
            options.autoplay = Autoplay::Perfect;
            options.levels = static_cast<int>(state.range(0));
            options.seed = 1;
            app::session::GameSession game(options);
            engine::HeadlessBackend backend(1.0 / 60.0, false);
            while (!game.Finished()) {
                game.RunFrame(backend);
            }
            game.Stop();
            frames = game.Frames();
            races += static_cast<long>(game.Races().size());
            if (!game.Error().empty()) {
                state.SkipWithError(game.Error().c_str());
            }
        }
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        std::filesystem::remove_all(dir);
        state.SetIterationTime(seconds);
        simulated += static_cast<double>(frames) / 60.0;
        wall += seconds;
    }
    state.counters["simSecondsPerWallSecond"] = simulated / wall;
    state.counters["simSeconds"] = simulated / static_cast<double>(state.iterations());
    state.counters["races"] = static_cast<double>(races) / static_cast<double>(state.iterations());
}

BENCHMARK(WholeGame)->Arg(30)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// One `racer --headless --race N --autoplay perfect` process, start-up and loading included, as a
// player's phone would pay for it: its CPU time (user + system, every thread) and wall time.
struct ProcessCost {
    double cpuSeconds = 0.0;
    double wallSeconds = 0.0;
    bool ok = false;
};

ProcessCost RunRacer(const std::vector<std::string>& prefix, int level) {
    const std::string racer = (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "racer").string();
    std::vector<std::string> args = prefix;
    for (const std::string& a : {racer, std::string("--headless"), std::string("--race"), std::to_string(level),
                                 std::string("--autoplay"), std::string("perfect")}) {
        args.push_back(a);
    }
    std::vector<char*> argv;
    for (std::string& a : args) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    const auto start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        const int devNull = ::open("/dev/null", 1);
        if (devNull >= 0) {
            dup2(devNull, STDOUT_FILENO);
        }
        execvp(argv[0], argv.data());
        _exit(127);
    }
    ProcessCost cost;
    int status = 0;
    rusage usage{};
    if (pid < 0 || wait4(pid, &status, 0, &usage) != pid) {
        return cost;
    }
    cost.wallSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    cost.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                      static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
    cost.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return cost;
}

void RaceProcess(benchmark::State& state, const std::vector<std::string>& prefix) {
    const int level = static_cast<int>(state.range(0));
    double cpu = 0.0;
    double wall = 0.0;
    for (auto _ : state) {
        const ProcessCost cost = RunRacer(prefix, level);
        if (!cost.ok) {
            state.SkipWithError("racer did not run (is taskset installed and core 3 online?)");
            return;
        }
        state.SetIterationTime(cost.wallSeconds);
        cpu += cost.cpuSeconds;
        wall += cost.wallSeconds;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["cpuSeconds"] = cpu / n;
    state.counters["wallSeconds"] = wall / n;
    state.counters["cpuPerWall"] = cpu / wall;
}

void RaceProcessUnpinned(benchmark::State& state) {
    RaceProcess(state, {});
}
void RaceProcessPinned(benchmark::State& state) {
    RaceProcess(state, {"taskset", "-c", "3"});
}

BENCHMARK(RaceProcessUnpinned)->Arg(14)->Arg(30)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(RaceProcessPinned)->Arg(14)->Arg(30)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    counting::SetCounting(false);  // only during race frames
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

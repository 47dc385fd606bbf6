// Whole headless races on the shipped content: how many simulated seconds one wall second runs
// (goal: at least 100) and how many allocations each race frame makes (goal: 0). A counting global
// allocator counts operator new; Bullet's own allocator is counted apart. Loading is not measured.
//
// RACER_ALLOC_TRACE=1 also prints the call stacks of the allocations made in steady race frames (no
// vehicle change in the last seconds), most frequent first (addresses; resolve them with addr2line -f -C -e
// race_bench).

#include <LinearMath/btAlignedAllocator.h>
#include <benchmark/benchmark.h>
#include <execinfo.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

#include "app/race/HeadlessRace.h"
#include "game/car/CarEntity.h"
#include "game/car/change/AiCarChangeSystem.h"
#include "game/car/change/PlayerCarChangeSystem.h"

namespace {

std::atomic<long> allocations{0};
std::atomic<long> bulletAllocations{0};
bool counting = false;  // only during race frames
bool tracing = false;

// Call stacks of counted allocations, in fixed tables so that recording allocates nothing: those of
// the frame being stepped, merged into the race's once the frame turns out to be steady.
struct Site {
    std::array<void*, 12> frames{};
    int depth = 0;
    long count = 0;
};
std::array<Site, 256> sites;
std::array<Site, 64> frameSites;
int frameSiteCount = 0;
thread_local bool inTrace = false;

void Trace() {
    if (!tracing || inTrace || frameSiteCount == static_cast<int>(frameSites.size())) {
        return;
    }
    inTrace = true;
    Site& probe = frameSites[frameSiteCount++];
    probe.depth = backtrace(probe.frames.data(), static_cast<int>(probe.frames.size()));
    probe.count = 1;
    inTrace = false;
}

// Keeps the stacks of the frame just stepped when it was steady, and forgets them otherwise.
void EndFrameTrace(bool steady) {
    for (int i = 0; steady && i < frameSiteCount; ++i) {
        const Site& probe = frameSites[i];
        for (Site& site : sites) {
            if (site.count == 0) {
                site = probe;
                break;
            }
            if (site.depth == probe.depth && site.frames == probe.frames) {
                ++site.count;
                break;
            }
        }
    }
    frameSiteCount = 0;
}

void Count() {
    if (counting) {
        allocations.fetch_add(1, std::memory_order_relaxed);
        Trace();
    }
}

// Out of line so the compiler does not pair the replaced operator new with free() and warn.
[[gnu::noinline]] void Release(void* p) noexcept {
    std::free(p);
}

// Bullet aligns within what this returns.
void* BulletAlloc(size_t size) {
    if (counting) {
        bulletAllocations.fetch_add(1, std::memory_order_relaxed);
    }
    return std::malloc(size ? size : 1);
}
void BulletFree(void* p) {
    std::free(p);
}

}  // namespace

void* operator new(std::size_t size) {
    Count();
    if (void* p = std::malloc(size ? size : 1)) {
        return p;
    }
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void* operator new(std::size_t size, std::align_val_t align) {
    Count();
    const std::size_t a = static_cast<std::size_t>(align);
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) {
        return p;
    }
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return operator new(size, align);
}
void operator delete(void* p) noexcept {
    Release(p);
}
void operator delete(void* p, std::size_t) noexcept {
    Release(p);
}
void operator delete[](void* p) noexcept {
    Release(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    Release(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    Release(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    Release(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    Release(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    Release(p);
}

namespace {

using app::race::Autoplay;
using app::race::HeadlessRace;
using app::race::RaceOptions;
using Clock = std::chrono::steady_clock;

// A change's smoke and right-change effect run for 2 s of real time; a little margin on top.
constexpr double kChangeEffectsSeconds = 2.5;

void PrintAllocationSites() {
    std::sort(sites.begin(), sites.end(), [](const Site& a, const Site& b) { return a.count > b.count; });
    for (const Site& site : sites) {
        if (site.count == 0) {
            break;
        }
        std::fprintf(stderr, "--- %ld allocations from:\n", site.count);
        std::fflush(stderr);
        backtrace_symbols_fd(site.frames.data(), site.depth, STDERR_FILENO);
    }
    sites = {};
}

// One race per iteration; the race frames are timed by hand, the load is not.
void RaceBench(benchmark::State& state, Autoplay autoplay) {
    RaceOptions options;
    options.level = static_cast<int>(state.range(0));
    options.autoplay = autoplay;
    double simulated = 0.0;
    double wall = 0.0;
    long frames = 0;
    long counted = 0;
    long bulletCounted = 0;
    long framesAllocating = 0;
    long quietFrames = 0;
    long quietAllocations = 0;
    long changes = 0;
    for (auto _ : state) {
        HeadlessRace race(options);
        if (!race.Load()) {
            state.SkipWithError(race.Result().error.c_str());
            return;
        }
        race.Start();
        allocations = 0;
        bulletAllocations = 0;
        counting = true;
        const auto start = Clock::now();
        const game::CarEntity* playerCar = nullptr;
        const game::CarEntity* npcCar = nullptr;
        long lastChangeFrame = 0;
        for (long frame = 0;; ++frame) {
            const long before = allocations + bulletAllocations;
            const bool running = race.StepFrame();
            const long made = allocations + bulletAllocations - before;
            framesAllocating += made > 0 ? 1 : 0;
            if (!running) {
                EndFrameTrace(false);
                break;
            }
            // A change (either side) and its effects allocate for a while; the frames after that
            // and before the finish are the race's steady state.
            const game::CarEntity* p = game::PlayerCarChangeSystem::Get()->CurrentActiveCar();
            const game::CarEntity* n = game::AiCarChangeSystem::Get()->CurrentActiveCar();
            if (p != playerCar || n != npcCar) {
                playerCar = p;
                npcCar = n;
                lastChangeFrame = frame;
                EndFrameTrace(false);
            } else if ((frame - lastChangeFrame) * options.frameSeconds > kChangeEffectsSeconds) {
                ++quietFrames;
                quietAllocations += made;
                EndFrameTrace(true);
            } else {
                EndFrameTrace(false);
            }
        }
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        counting = false;
        state.SetIterationTime(seconds);
        wall += seconds;
        simulated += race.Result().frames * options.frameSeconds;
        frames += race.Result().frames;
        counted += allocations;
        bulletCounted += bulletAllocations;
        changes += race.Result().changes;
    }
    state.counters["simSecondsPerWallSecond"] = simulated / wall;
    state.counters["framesPerRace"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
    state.counters["allocsPerFrame"] = static_cast<double>(counted) / static_cast<double>(frames);
    state.counters["allocsPerSteadyFrame"] =
        quietFrames ? static_cast<double>(quietAllocations) / static_cast<double>(quietFrames) : 0.0;
    state.counters["steadyFrames"] = static_cast<double>(quietFrames) / static_cast<double>(state.iterations());
    state.counters["framesAllocating"] =
        static_cast<double>(framesAllocating) / static_cast<double>(state.iterations());
    state.counters["changesPerRace"] = static_cast<double>(changes) / static_cast<double>(state.iterations());
    state.counters["bulletAllocsPerFrame"] = static_cast<double>(bulletCounted) / static_cast<double>(frames);
    if (tracing) {
        PrintAllocationSites();
    }
}

void PerfectRace(benchmark::State& state) {
    RaceBench(state, Autoplay::Perfect);
}
void IdleRace(benchmark::State& state) {
    RaceBench(state, Autoplay::Idle);
}

BENCHMARK(PerfectRace)->Arg(1)->Arg(15)->Arg(30)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(IdleRace)->Arg(30)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    const char* trace = std::getenv("RACER_ALLOC_TRACE");
    tracing = trace && std::string(trace) == "1";
    btAlignedAllocSetCustom(BulletAlloc, BulletFree);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

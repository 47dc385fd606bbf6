// The race on Mesa's software renderer: 600 frames of level 14 (highway, crops, walls, rails, water,
// snow) in a 540 x 960 window, after a five-second run-in. Reports frames per second, draw calls
// and triangles per frame, the process's CPU time per frame with the OpenGL device, and the CPU time
// of the game's own frame work: the same frames with the null device, which walks every camera,
// culls and batches as the real one but draws nothing, so the difference is the driver's.
// Goals: at most 150 draw calls per frame, at least 60 frames per second. Run with the surface
// effects on (/1) and off (/0): the difference is what the ripples, tracks and crush marks cost.
//
// Without a display the window uses SDL's offscreen driver.

#include <benchmark/benchmark.h>
#include <time.h>

#include <chrono>
#include <cstdlib>
#include <memory>

#include "app/race/HeadlessRace.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderDevice.h"
#include "game/effects/EffectsTypes.h"

namespace {

constexpr int kRunIn = 300;
constexpr int kFrames = 600;

double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

struct Measure {
    double wallSeconds = 0.0;
    double cpuSeconds = 0.0;
    double drawCalls = 0.0;
    double maxDrawCalls = 0.0;
    double triangles = 0.0;
    int frames = 0;
};

// Steps the race (already started) for the run-in, then measures kFrames frames.
Measure RunFrames(app::race::HeadlessRace& race, engine::SdlPlatform* platform) {
    Measure m;
    for (int i = 0; i < kRunIn && race.StepFrame(); ++i) {
        if (platform) platform->EndFrame();
    }
    const auto start = std::chrono::steady_clock::now();
    const double cpu = ProcessCpuSeconds();
    for (int i = 0; i < kFrames && race.StepFrame(); ++i) {
        if (platform) platform->EndFrame();
        const engine::FrameStats& stats = engine::Graphics::lastFrameStats();
        m.drawCalls += stats.drawCalls;
        m.maxDrawCalls = std::max(m.maxDrawCalls, static_cast<double>(stats.drawCalls));
        m.triangles += static_cast<double>(stats.triangles);
        ++m.frames;
    }
    m.cpuSeconds = ProcessCpuSeconds() - cpu;
    m.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return m;
}

app::race::RaceOptions Options() {
    app::race::RaceOptions options;
    options.level = 14;
    return options;
}

void BM_RaceFramesOnTheSoftwareRenderer(benchmark::State& state) {
    if (!std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER")) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    }
    for (auto _ : state) {
        Measure gl;
        {
            engine::WindowOptions window;
            window.hidden = true;
            window.vsync = false;
            auto platform = std::make_unique<engine::SdlPlatform>(window);
            platform->SetFixedDelta(1.0 / 60.0);
            app::race::HeadlessRace race(Options());
            platform->BeginFrame();
            if (!race.Load()) {
                state.SkipWithError("the level did not load");
                return;
            }
            game::SetSurfaceEffectsActive(state.range(0) != 0);
            race.Start();
            gl = RunFrames(race, platform.get());
            state.counters["device"] = 1;
            state.SetLabel(engine::SystemInfo::graphicsDeviceName());
        }
        Measure null;
        {
            app::race::HeadlessRace race(Options());
            engine::Graphics::SetRenderWithoutDevice(true);
            if (!race.Load()) {
                state.SkipWithError("the level did not load");
                return;
            }
            game::SetSurfaceEffectsActive(state.range(0) != 0);
            race.Start();
            null = RunFrames(race, nullptr);
        }
        const double frames = std::max(1, gl.frames);
        state.counters["fps"] = gl.frames / gl.wallSeconds;
        state.counters["drawCalls"] = gl.drawCalls / frames;
        state.counters["maxDrawCalls"] = gl.maxDrawCalls;
        state.counters["triangles"] = gl.triangles / frames;
        state.counters["cpuMsPerFrame"] = 1000.0 * gl.cpuSeconds / frames;
        state.counters["gameCpuMsPerFrame"] = 1000.0 * null.cpuSeconds / std::max(1, null.frames);
        state.counters["driverCpuMsPerFrame"] =
            1000.0 * (gl.cpuSeconds / frames - null.cpuSeconds / std::max(1, null.frames));
        state.counters["frames"] = gl.frames;
    }
}
BENCHMARK(BM_RaceFramesOnTheSoftwareRenderer)
    ->ArgName("effects")
    ->Arg(1)
    ->Arg(0)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();

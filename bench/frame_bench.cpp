// The windowed frame per quality level on Mesa's software renderer, which stands in for a weak
// phone's GPU: its CPU time grows with the pixels filled and the work per pixel. Level 14 (highway,
// crops, walls, rails, water, snow) raced by the bot, a run-in of 120 frames, then 720 measured frames
// (RACER_FRAME_BENCH_FRAMES changes it) of 1/60 s each, in a portrait window of the given width (9:16).
// Reports frames per second and the process's CPU time per frame (the game's and the renderer's
// threads together).
//
// The window is on an X server: the session's ($DISPLAY), else a private Xvfb. The renderer's threads
// are LP_NUM_THREADS, 4 unless set. RACER_FRAME_BENCH_SHOTS=DIR writes each row's last frame to
// DIR/frame_QUALITY_WIDTH.png, to compare the pictures of two builds (the race is deterministic).
//
//   build/frame_bench --benchmark_repetitions=3 --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>
#include <time.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/race/HeadlessRace.h"
#include "engine/core/Screen.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/render/Graphics.h"
#include "engine/render/ImageFile.h"
#include "engine/render/RenderDevice.h"
#include "game/services/quality/QualitySystem.h"
#include "support/VirtualDisplay.h"

namespace {

constexpr int kRunIn = 120;

int MeasuredFrames() {
    const char* text = std::getenv("RACER_FRAME_BENCH_FRAMES");
    const int frames = text ? std::atoi(text) : 0;
    return frames > 0 ? frames : 720;
}

// The frame on the screen, as a PNG in RACER_FRAME_BENCH_SHOTS, when that is set.
void SaveLastFrame(int quality, int width) {
    const char* folder = std::getenv("RACER_FRAME_BENCH_SHOTS");
    if (!folder || !*folder) {
        return;
    }
    std::vector<std::uint8_t> rgba;
    int w = 0;
    int h = 0;
    if (engine::RenderDevice::Current().ReadScreenPixels(rgba, w, h)) {
        const std::string name = "frame_" + std::to_string(quality) + "_" + std::to_string(width) + ".png";
        engine::SavePng(std::string(folder) + "/" + name, rgba, w, h);
    }
}

double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void BM_Frame(benchmark::State& state) {
    const int quality = static_cast<int>(state.range(0));
    const int width = static_cast<int>(state.range(1));
    const int height = width * 16 / 9;
    for (auto _ : state) {
        // The start-up and menus load without the window, so nothing is drawn until the race (the
        // GPU copies are made in the run-in); the flow already sees the window's size.
        engine::Screen::SetNativeResolution(width, height);
        app::race::RaceOptions options;
        options.level = 14;
        app::race::HeadlessRace race(options);
        if (!race.Load()) {
            state.SkipWithError("the level did not load");
            return;
        }
        engine::WindowOptions window;
        window.width = width;
        window.height = height;
        window.vsync = false;
        window.resizable = false;
        auto platform = std::make_unique<engine::SdlPlatform>(window);
        platform->SetFixedDelta(1.0 / 60.0);
        platform->BeginFrame();
        game::QualitySystem* system = game::QualitySystem::Get();
        if (!system) {
            state.SkipWithError("no quality system");
            return;
        }
        system->ApplyQualityLevel(quality);
        for (int i = 0; i < kRunIn && race.StepFrame(); ++i) {
            platform->EndFrame();
        }
        const int wanted = MeasuredFrames();
        int frames = 0;
        double drawCalls = 0.0;
        const auto start = std::chrono::steady_clock::now();
        const double cpu = ProcessCpuSeconds();
        for (; frames < wanted && race.StepFrame(); ++frames) {
            platform->EndFrame();
            drawCalls += engine::Graphics::lastFrameStats().drawCalls;
        }
        const double cpuSeconds = ProcessCpuSeconds() - cpu;
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const double n = std::max(1, frames);
        SaveLastFrame(quality, width);
        state.counters["fps"] = frames / wall;
        state.counters["cpuMsPerFrame"] = 1000.0 * cpuSeconds / n;
        state.counters["drawCalls"] = drawCalls / n;
        state.counters["frames"] = frames;
        state.counters["level"] = system->CurrentQualityLevel();
        state.SetLabel(engine::SystemInfo::graphicsDeviceName());
        platform.reset();
        engine::Screen::ClearNativeResolution();
    }
}
BENCHMARK(BM_Frame)
    ->ArgNames({"quality", "width"})
    ->ArgsProduct({{0, 1, 2}, {1080, 540}})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
    setenv("LP_NUM_THREADS", "4", 0);
    test::EnsureDisplay();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

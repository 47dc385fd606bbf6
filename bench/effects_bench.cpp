// The surface effects' CPU cost, on one core (the process pins itself before any job runs, so the
// kernels' thread groups all run on the calling thread):
// - the ripple kernels of one physics step: the update over the 50-record ring and the draw of the
//   256 x 256 ripple texture, under a hovercraft's steady wake and with the whole ring alive (goal:
//   under 0.5 ms);
// - the deformation's cost per frame: the game's CPU time per frame of level 7 (parked cars and snow
//   in its first seconds; every deployed segment's depth camera captures in every frame) with the effects on less the
//   same frames with them off, on the null device without CPU pixels, so what is counted is the game's own work
//   (culling the cars for the depth cameras, recording and running the passes); the drawing itself is the driver's
//   (render_bench).

#include <benchmark/benchmark.h>
#include <sched.h>
#include <time.h>

#include <cstring>
#include <memory>
#include <vector>

#include "app/race/HeadlessRace.h"
#include "engine/math/Random.h"
#include "engine/render/ComputeShader.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderTexture.h"
#include "game/effects/EffectsTypes.h"
#include "game/effects/RippleKernels.h"
#include "game/effects/WaterRippleData.h"

namespace {

double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Ripples of every age pushed along the road as a hovercraft's are: `live` of the 50 (the rest faded),
// spread over the whole 20 x 50 m area or, as a hovercraft's wake leaves them, in a strip behind it.
std::vector<game::RippleData> LiveRipples(int live, bool wake) {
    engine::RandomGenerator random(7);
    std::vector<game::RippleData> ripples(50);
    for (int i = 0; i < live; ++i) {
        game::RippleData& r = ripples[static_cast<std::size_t>(i)];
        r.originX = wake ? random.Range(-3.0f, 3.0f) : random.Range(-10.0f, 10.0f);
        r.originZ = wake ? random.Range(-25.0f, 0.0f) : random.Range(-25.0f, 25.0f);
        r.elapseSeconds = random.Range(0.0f, 1.2f);
        r.fadeSpeed = random.Range(0.5f, 1.0f);
        r.thickness = random.Range(0.7f, 1.6f);
        r.thicknessAttenuation = random.Range(2.0f, 4.0f);
        r.strength = random.Range(0.3f, 0.99f);
        r.forceDirectionZ = 1.0f;
        r.forceMagnitude = random.Range(20.0f, 35.0f);
        r.forceAttenuation = random.Range(0.2f, 0.5f);
    }
    return ripples;
}

void BM_RippleKernelsPerPhysicsStep(benchmark::State& state) {
    game::RippleKernels::Register();
    auto update = engine::ComputeShader::Create(game::RippleKernels::UpdateProgram);
    auto draw = engine::ComputeShader::Create(game::RippleKernels::TextureWriteProgram);
    const std::vector<game::RippleData> ripples = LiveRipples(static_cast<int>(state.range(0)), state.range(1) != 0);
    engine::ComputeBuffer buffer(50, static_cast<int>(sizeof(game::RippleData)));
    engine::RenderTexture* texture = engine::RenderTexture::New(256, 256, 0, engine::RenderTextureFormat::ARGB32,
                                                                engine::RenderTextureReadWrite::Linear);
    texture->SetEnableRandomWrite(true);
    for (engine::ComputeShader* program : {update.get(), draw.get()}) {
        program->SetBuffer(0, "rippleDataBuffer", &buffer);
        program->SetInt("bufferSize", 50);
    }
    draw->SetTexture(0, "rippleTexture", texture);
    draw->SetMatrix("uvToWorldMatrix", engine::Matrix4x4::Scale({20.0f, 1.0f, 50.0f}) *
                                           engine::Matrix4x4::Translate({-0.5f, 0.0f, -0.5f}));
    draw->SetFloat("minSeparateSpeed", 1.0f);
    update->SetFloat("deltaTime", 0.02f);
    update->SetFloat("thicknessIncreaseSpeed", 1.0f);
    const int kernel = draw->FindKernel(game::RippleKernels::DrawKernel);
    for (auto _ : state) {
        buffer.SetData(ripples.data());  // the same ripples every step: a steady wake
        update->Dispatch(0, 1, 1, 1);
        draw->Dispatch(kernel, 256 / 32, 256 / 16, 1);
        benchmark::DoNotOptimize(texture->randomWriteTexels().data());
    }
    // The time column is the cost of one physics step's kernels.
    state.SetLabel("goal: under 500 us per step");
    engine::RenderTexture::Destroy(texture);
}
// A steady wake (one ripple per 0.05 s living about a second: some 22 at once), and the worst case
// of the whole ring alive and spread over the texture.
BENCHMARK(BM_RippleKernelsPerPhysicsStep)
    ->ArgNames({"live", "wake"})
    ->Args({22, 1})
    ->Args({50, 0})
    ->Unit(benchmark::kMicrosecond);

// CPU seconds per frame of 600 frames after a five-second run-in.
double GameCpuPerFrame(bool effects) {
    app::race::RaceOptions options;
    options.level = 7;
    app::race::HeadlessRace race(options);
    engine::Graphics::SetRenderWithoutDevice(true);
    if (!race.Load()) {
        return -1.0;
    }
    engine::RenderTexture::SetCpuPixels(false);
    game::SetSurfaceEffectsActive(effects);
    race.Start();
    for (int i = 0; i < 300 && race.StepFrame(); ++i) {
    }
    const double start = ProcessCpuSeconds();
    int frames = 0;
    for (; frames < 600 && race.StepFrame(); ++frames) {
    }
    engine::RenderTexture::SetCpuPixels(true);
    return (ProcessCpuSeconds() - start) / std::max(1, frames);
}

void BM_DeformationCpuPerFrame(benchmark::State& state) {
    for (auto _ : state) {
        const double on = GameCpuPerFrame(true);
        const double off = GameCpuPerFrame(false);
        if (on < 0.0 || off < 0.0) {
            state.SkipWithError("the level did not load");
            return;
        }
        state.counters["frameMsOn"] = 1000.0 * on;
        state.counters["frameMsOff"] = 1000.0 * off;
        state.counters["effectsMsPerFrame"] = 1000.0 * (on - off);
    }
}
BENCHMARK(BM_DeformationCpuPerFrame)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
    // One core for the whole process, before the job layer counts the cores it may use.
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(sched_getcpu(), &one);
    sched_setaffinity(0, sizeof one, &one);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

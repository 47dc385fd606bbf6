// The cost of the sound mix: OpenAL Soft mixing 16 voices at 48 kHz stereo, rendered through a
// loopback device on this thread, with the game's per-frame voice updates (60 a second) between
// the periods. The counter "core_percent" is the thread's CPU time per second of sound, in percent
// of one core; the goal is under 1.

#include <benchmark/benchmark.h>
#include <time.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/OpenAlAudioDevice.h"
#include "engine/audio/WavFile.h"

namespace {

constexpr int kRate = 48000;
constexpr int kVoices = 16;
constexpr int kFramesPerUpdate = kRate / 60;

double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

bool AddShippedClip(engine::AudioEngine& audio, const std::string& name) {
    engine::WavReadResult read = engine::ReadWav(engine::AssetDatabase::FileOf("Assets/Game/Sound/" + name + ".wav"));
    return read.clip && audio.AddClip(*read.clip);
}

void BM_Mix16VoicesAt48kHz(benchmark::State& state) {
    std::string error;
    std::unique_ptr<engine::OpenAlAudioDevice> device = engine::OpenAlAudioDevice::OpenLoopback(kRate, error);
    if (!device) {
        state.SkipWithError(error.c_str());
        return;
    }
    engine::OpenAlAudioDevice* mixer = device.get();
    engine::AudioEngine audio(std::move(device));
    const char* clips[] = {"EngineSportsCar", "EngineTrain", "EngineTank", "EngineHovercraft", "StopGrind"};
    for (const char* clip : clips) {
        if (!AddShippedClip(audio, clip)) {
            state.SkipWithError("a shipped sound is missing");
            return;
        }
    }
    // Half the voices placed and moving (pitch, panning, Doppler, distance), half at the listener.
    std::vector<engine::AudioVoice> voices;
    std::vector<engine::VoiceSettings> settings(kVoices);
    for (int i = 0; i < kVoices; ++i) {
        settings[i].loop = true;
        settings[i].gain = 0.3f;
        settings[i].positional = i % 2 == 0;
        settings[i].position = engine::Vector3(static_cast<float>(i % 4) - 2.0f, 0.5f, 10.0f * static_cast<float>(i));
        settings[i].velocity = engine::Vector3(0.0f, 0.0f, 35.0f);
        voices.push_back(audio.Play(clips[i % 5], settings[i]));
    }
    std::vector<std::int16_t> out(static_cast<std::size_t>(kFramesPerUpdate) * 2);
    double cpu = 0.0;
    double sound = 0.0;
    int tick = 0;
    for (auto _ : state) {
        const double start = ThreadSeconds();
        for (int frame = 0; frame < 60; ++frame, ++tick) {
            for (int i = 0; i < kVoices; ++i) {
                settings[i].pitch = 0.8f + 0.4f * std::sin(0.01f * static_cast<float>(tick + i));
                settings[i].position.z -= 0.2f;
                audio.Set(voices[i], settings[i]);
            }
            audio.Update(1.0f / 60.0f);
            mixer->Render(out.data(), kFramesPerUpdate);
        }
        cpu += ThreadSeconds() - start;
        sound += 60.0 * kFramesPerUpdate / kRate;
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["core_percent"] = sound > 0.0 ? 100.0 * cpu / sound : 0.0;
}
BENCHMARK(BM_Mix16VoicesAt48kHz)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

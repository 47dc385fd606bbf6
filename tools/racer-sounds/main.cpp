// racer-sounds: synthesizes every sound of the game and writes it as a mono 16-bit WAV, so the set
// can be remade and retuned instead of edited by hand (no recorded samples).
//
//     racer-sounds OUTDIR     (the game's set lives in content/Assets/Game/Sound)
//
// Everything is built from oscillators, filtered noise and envelopes at 32 kHz. Engine notes and the
// stop-volume grind are seamless loops: every periodic part fits a whole number of times into the
// loop, and filters run over the loop twice so the end flows into the start. Each clip is levelled
// to a loudness of its kind (engines sit under the events, the chime above everything in a race),
// then kept under a peak ceiling; the game's playback gains do the rest of the balance.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "engine/audio/WavFile.h"
#include "tools/ToolOutput.h"

namespace {

constexpr int kRate = 32000;
constexpr float kTau = 2.0f * std::numbers::pi_v<float>;

using Signal = std::vector<float>;

Signal Silence(float seconds) {
    return Signal(static_cast<std::size_t>(seconds * kRate), 0.0f);
}

float TimeOf(std::size_t i) {
    return static_cast<float>(i) / kRate;
}

// A small deterministic generator: the same set every run.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state(seed * 2654435761u + 1u) {}
    float Next() {  // -1..1
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state) / 2147483648.0f - 1.0f;
    }
    float Uniform(float lo, float hi) { return lo + (hi - lo) * (Next() * 0.5f + 0.5f); }

private:
    std::uint32_t state;
};

// A two-pole band-pass (constant peak gain), its centre and width settable per sample.
class BandPass {
public:
    float Process(float x, float centre, float q) {
        const float w = kTau * std::clamp(centre, 20.0f, kRate * 0.45f) / kRate;
        const float alpha = std::sin(w) / (2.0f * q);
        const float a0 = 1.0f + alpha;
        const float b0 = alpha / a0;
        const float a1 = -2.0f * std::cos(w) / a0;
        const float a2 = (1.0f - alpha) / a0;
        const float y = b0 * x - b0 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }

private:
    float x1 = 0, x2 = 0, y1 = 0, y2 = 0;
};

// One-pole low-pass.
class LowPass {
public:
    float Process(float x, float cutoff) {
        const float a = 1.0f - std::exp(-kTau * cutoff / kRate);
        y += a * (x - y);
        return y;
    }

private:
    float y = 0;
};

// Runs `filter` over the loop twice and keeps the second pass: its state at the start is the state
// the end leaves, so the loop has no seam.
void FilterLoop(Signal& s, const std::function<float(float, std::size_t)>& filter) {
    for (std::size_t i = 0; i < s.size(); ++i) {
        filter(s[i], i);
    }
    for (std::size_t i = 0; i < s.size(); ++i) {
        s[i] = filter(s[i], i);
    }
}

// Exponential decay from 1 with time constant `tau`, after a linear attack.
float Env(float t, float attack, float tau) {
    if (t < 0.0f) {
        return 0.0f;
    }
    if (t < attack) {
        return t / attack;
    }
    return std::exp(-(t - attack) / tau);
}

// A bell-like strike: a few partials, the higher ones dying faster.
void AddBell(Signal& s, float at, float frequency, float amplitude, float tau, const std::vector<float>& partials,
             const std::vector<float>& weights) {
    for (std::size_t i = static_cast<std::size_t>(at * kRate); i < s.size(); ++i) {
        const float t = TimeOf(i) - at;
        float v = 0.0f;
        for (std::size_t p = 0; p < partials.size(); ++p) {
            v += weights[p] * std::sin(kTau * frequency * partials[p] * t) * Env(t, 0.002f, tau / (1.0f + 0.6f * p));
        }
        s[i] += amplitude * v;
    }
}

// A brass-like note: a band-limited sawtooth with a little vibrato, brightening as it swells.
void AddBrass(Signal& s, float at, float frequency, float length, float amplitude, float vibrato) {
    LowPass tone;
    float phase = 0.0f;
    const std::size_t end = std::min(s.size(), static_cast<std::size_t>((at + length + 0.25f) * kRate));
    for (std::size_t i = static_cast<std::size_t>(at * kRate); i < end; ++i) {
        const float t = TimeOf(i) - at;
        const float f = frequency * (1.0f + vibrato * std::sin(kTau * 5.5f * t) * std::min(t / 0.3f, 1.0f));
        phase += f / kRate;
        phase -= std::floor(phase);
        float saw = 0.0f;
        for (int h = 1; h * f < kRate * 0.4f && h <= 12; ++h) {
            saw += std::sin(kTau * phase * h) / h;
        }
        const float swell = std::min(t / 0.03f, 1.0f) * (t < length ? 1.0f : std::exp(-(t - length) / 0.07f));
        s[i] += amplitude * swell * tone.Process(saw, 900.0f + 2600.0f * swell);
    }
}

// Levels the clip to `rms`, kept under `peak`; the start and end are faded over `edge` seconds
// (not loops: their ends must meet as they are).
void Level(Signal& s, float rms, float peak, float edge) {
    double sum = 0.0;
    float top = 0.0f;
    for (const float v : s) {
        sum += static_cast<double>(v) * v;
        top = std::max(top, std::abs(v));
    }
    const float current = static_cast<float>(std::sqrt(sum / std::max<std::size_t>(s.size(), 1)));
    if (current <= 0.0f) {
        return;
    }
    const float gain = std::min(rms / current, peak / top);
    const auto fade = static_cast<std::size_t>(edge * kRate);
    for (std::size_t i = 0; i < s.size(); ++i) {
        float g = gain;
        if (fade > 0) {
            g *= std::min({1.0f, static_cast<float>(i) / fade, static_cast<float>(s.size() - 1 - i) / fade});
        }
        s[i] *= g;
    }
}

// ---- Engines: firing pulses through the body's resonances, all whole cycles in one second.

struct EngineNote {
    const char* name;
    int firing;      // pulses per second at the clip's own pitch (an integer: the loop is 1 s)
    float pulseTau;  // seconds each pulse rings
    float bodyHz;    // the main resonance
    float bodyQ;
    float exhaustHz;   // a second, brighter resonance
    float rough;       // amplitude jitter between pulses (0 smooth .. 1 ragged)
    float noise;       // breath under the pulses
    float brightness;  // low-pass cutoff, Hz
    int subRhythm;     // every n-th pulse accented (0: none): a diesel's chug, a two-stroke's ring
    float whineHz;     // a steady tone over it (a turbine, a fan), 0 for none
    float whineLevel;
    int clatterHz;  // track or chain clicks per second, 0 for none
};

Signal Engine(const EngineNote& e, std::uint32_t seed) {
    Signal s = Silence(1.0f);
    Noise noise(seed);
    // The pulse train: each pulse a decaying kick, jittered in level.
    std::vector<float> levels(static_cast<std::size_t>(e.firing));
    for (std::size_t k = 0; k < levels.size(); ++k) {
        float level = 1.0f + e.rough * noise.Next() * 0.5f;
        if (e.subRhythm > 0 && k % static_cast<std::size_t>(e.subRhythm) == 0) {
            level *= 1.6f;
        }
        levels[k] = level;
    }
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = TimeOf(i);
        const float cycles = t * e.firing;
        const auto k = static_cast<std::size_t>(cycles) % levels.size();
        const float inPulse = (cycles - std::floor(cycles)) / e.firing;
        s[i] =
            levels[k] * std::exp(-inPulse / e.pulseTau) * (1.0f - inPulse * e.firing * 0.3f) + e.noise * noise.Next();
    }
    BandPass body;
    BandPass exhaust;
    LowPass top;
    FilterLoop(s, [&](float x, std::size_t) {
        const float y =
            body.Process(x, e.bodyHz, e.bodyQ) * 1.4f + exhaust.Process(x, e.exhaustHz, 2.0f) * 0.6f + x * 0.15f;
        return top.Process(y, e.brightness);
    });
    if (e.whineHz > 0.0f) {
        for (std::size_t i = 0; i < s.size(); ++i) {
            const float t = TimeOf(i);
            s[i] += e.whineLevel * (std::sin(kTau * e.whineHz * t) + 0.4f * std::sin(kTau * e.whineHz * 2.0f * t));
        }
    }
    if (e.clatterHz > 0) {
        Noise clack(seed + 7);
        BandPass ring;
        Signal clicks = Silence(1.0f);
        for (int c = 0; c < e.clatterHz; ++c) {
            const auto at = static_cast<std::size_t>(static_cast<float>(c) / e.clatterHz * kRate);
            for (std::size_t j = 0; j < 400 && at + j < clicks.size(); ++j) {
                clicks[at + j] += clack.Next() * std::exp(-static_cast<float>(j) / 60.0f);
            }
        }
        FilterLoop(clicks, [&](float x, std::size_t) { return ring.Process(x, 1400.0f, 3.0f); });
        for (std::size_t i = 0; i < s.size(); ++i) {
            s[i] += 0.5f * clicks[i];
        }
    }
    return s;
}

// ---- The events.

Signal Whoosh() {
    Signal s = Silence(0.55f);
    Noise noise(11);
    BandPass band;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = TimeOf(i);
        const float sweep =
            t < 0.18f ? 400.0f + 2600.0f * (t / 0.18f) : 3000.0f * std::exp(-(t - 0.18f) / 0.2f) + 500.0f;
        s[i] = band.Process(noise.Next(), sweep, 1.6f) * Env(t, 0.12f, 0.13f);
    }
    return s;
}

Signal PerfectChime() {
    Signal s = Silence(1.3f);
    const std::vector<float> partials{1.0f, 2.0f, 3.01f, 4.2f};
    const std::vector<float> weights{1.0f, 0.35f, 0.16f, 0.08f};
    AddBell(s, 0.0f, 1567.98f, 0.8f, 0.28f, partials, weights);    // G6
    AddBell(s, 0.09f, 2093.0f, 1.0f, 0.42f, partials, weights);    // C7
    AddBell(s, 0.09f, 2637.02f, 0.35f, 0.30f, partials, weights);  // E7, the sparkle
    return s;
}

Signal WrongBuzz() {
    Signal s = Silence(0.5f);
    LowPass soft;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = TimeOf(i);
        // Two short buzzes of a detuned low square pair: "uh-uh".
        const bool on = (t < 0.16f) || (t > 0.22f && t < 0.42f);
        const float local = t < 0.2f ? t : t - 0.22f;
        const float gate = on ? std::min(local / 0.01f, 1.0f) * std::exp(-local / 0.25f) : 0.0f;
        const float pitch = t < 0.2f ? 1.0f : 0.89f;
        const float sq = (std::sin(kTau * 155.0f * pitch * t) > 0 ? 1.0f : -1.0f) +
                         (std::sin(kTau * 161.0f * pitch * t) > 0 ? 0.8f : -0.8f);
        s[i] = soft.Process(sq * gate, 1800.0f);
    }
    return s;
}

Signal WallBurst() {
    Signal s = Silence(1.0f);
    Noise noise(21);
    LowPass rumble;
    BandPass crack;
    float phase = 0.0f;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = TimeOf(i);
        phase += (45.0f + 90.0f * std::exp(-t / 0.08f)) / kRate;
        const float thump = std::sin(kTau * phase) * Env(t, 0.004f, 0.16f);
        const float n = noise.Next();
        const float debris = rumble.Process(n, 700.0f) * Env(t, 0.002f, 0.3f) * 2.2f;
        const float snap = crack.Process(n, 2400.0f, 1.2f) * Env(t, 0.001f, 0.04f);
        s[i] = 1.1f * thump + debris + 0.8f * snap;
    }
    return s;
}

Signal Bricks() {
    Signal s = Silence(1.4f);
    Noise noise(31);
    // Bricks landing and tumbling: clacks coming thinner and softer.
    float at = 0.02f;
    int n = 0;
    while (at < 1.2f) {
        const float level = std::exp(-at / 0.5f) * noise.Uniform(0.5f, 1.0f);
        const float tone = noise.Uniform(600.0f, 1700.0f);
        BandPass ring;
        const auto start = static_cast<std::size_t>(at * kRate);
        for (std::size_t j = 0; j < 1600 && start + j < s.size(); ++j) {
            const float t = static_cast<float>(j) / kRate;
            s[start + j] += level * ring.Process(noise.Next(), tone, 4.0f) * Env(t, 0.0005f, 0.018f) * 3.0f;
        }
        at += noise.Uniform(0.03f, 0.09f) * (1.0f + 0.15f * static_cast<float>(n++));
    }
    return s;
}

Signal Splash() {
    Signal s = Silence(1.1f);
    Noise noise(41);
    BandPass wash;
    LowPass body;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = TimeOf(i);
        const float n = noise.Next();
        const float centre = 600.0f + 1800.0f * std::exp(-t / 0.15f);
        s[i] = wash.Process(n, centre, 0.8f) * Env(t, 0.015f, 0.28f) +
               body.Process(n, 300.0f) * Env(t, 0.005f, 0.12f) * 2.0f;
    }
    // Drops falling back: short rising bloops.
    for (int d = 0; d < 7; ++d) {
        const float at = noise.Uniform(0.15f, 0.8f);
        const float f0 = noise.Uniform(500.0f, 1100.0f);
        float phase = 0.0f;
        for (std::size_t j = 0; j < 1600; ++j) {
            const std::size_t i = static_cast<std::size_t>(at * kRate) + j;
            if (i >= s.size()) {
                break;
            }
            const float t = static_cast<float>(j) / kRate;
            phase += f0 * (1.0f + 6.0f * t) / kRate;
            s[i] += 0.25f * std::sin(kTau * phase) * Env(t, 0.002f, 0.015f);
        }
    }
    return s;
}

Signal Crops() {
    Signal s = Silence(0.4f);
    Noise noise(51);
    BandPass rustle;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = TimeOf(i);
        // Stalks snapping: noise whose level flickers grain by grain.
        const float grain = noise.Uniform(0.0f, 1.0f) > 0.92f ? 1.0f : 0.25f;
        s[i] = rustle.Process(noise.Next() * grain, 3200.0f, 0.9f) * Env(t, 0.03f, 0.12f);
    }
    return s;
}

Signal StopGrind() {
    Signal s = Silence(1.0f);
    Noise noise(61);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = TimeOf(i);
        // Wheels scrabbling against rock: rough noise chopped 23 times a second, with a scraping tone.
        const float chop = 0.55f + 0.45f * std::sin(kTau * 23.0f * t) + 0.2f * std::sin(kTau * 7.0f * t);
        s[i] = noise.Next() * chop + 0.3f * std::sin(kTau * 97.0f * t) * chop;
    }
    BandPass low;
    BandPass high;
    FilterLoop(s, [&](float x, std::size_t) {
        return low.Process(x, 320.0f, 1.5f) * 1.3f + high.Process(x, 1300.0f, 2.5f) * 0.5f;
    });
    return s;
}

Signal CoinClink() {
    Signal s = Silence(0.35f);
    const std::vector<float> partials{1.0f, 1.51f, 2.24f};
    const std::vector<float> weights{1.0f, 0.6f, 0.35f};
    AddBell(s, 0.0f, 2637.0f, 1.0f, 0.07f, partials, weights);
    AddBell(s, 0.045f, 3520.0f, 0.6f, 0.08f, partials, weights);
    return s;
}

Signal Click() {
    Signal s = Silence(0.07f);
    Noise noise(71);
    BandPass body;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = TimeOf(i);
        s[i] = std::sin(kTau * 1900.0f * t) * Env(t, 0.0005f, 0.007f) +
               0.5f * body.Process(noise.Next(), 4000.0f, 2.0f) * Env(t, 0.0002f, 0.003f);
    }
    return s;
}

Signal WinFanfare() {
    Signal s = Silence(2.3f);
    // C5 E5 G5, then a held C6 over the major chord.
    const float notes[] = {523.25f, 659.25f, 783.99f};
    for (int n = 0; n < 3; ++n) {
        AddBrass(s, 0.14f * n, notes[n], 0.12f, 0.7f, 0.0f);
    }
    AddBrass(s, 0.42f, 1046.5f, 1.3f, 0.8f, 0.006f);
    AddBrass(s, 0.42f, 659.25f, 1.3f, 0.35f, 0.004f);
    AddBrass(s, 0.42f, 523.25f, 1.3f, 0.35f, 0.004f);
    const std::vector<float> partials{1.0f, 2.0f, 3.0f};
    const std::vector<float> weights{1.0f, 0.3f, 0.1f};
    AddBell(s, 0.42f, 2093.0f, 0.25f, 0.5f, partials, weights);
    return s;
}

Signal LoseSting() {
    Signal s = Silence(2.4f);
    // The sad trombone: G4 F#4 F4, then a long, wobbling E4.
    const float notes[] = {392.0f, 369.99f, 349.23f};
    for (int n = 0; n < 3; ++n) {
        AddBrass(s, 0.32f * n, notes[n], 0.26f, 0.7f, 0.0f);
    }
    AddBrass(s, 0.96f, 329.63f, 1.0f, 0.75f, 0.02f);
    LowPass muted;
    for (float& v : s) {
        v = muted.Process(v, 1400.0f);
    }
    return s;
}

struct Clip {
    const char* name;
    Signal signal;
    float rms;
    float peak;
    float edge;  // 0 for loops
};

bool Write(const std::filesystem::path& dir, Clip clip) {
    Level(clip.signal, clip.rms, clip.peak, clip.edge);
    engine::AudioClip out;
    out.name = clip.name;
    out.sampleRate = kRate;
    out.samples.reserve(clip.signal.size());
    for (const float v : clip.signal) {
        out.samples.push_back(static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f)));
    }
    const std::filesystem::path file = dir / (std::string(clip.name) + ".wav");
    if (!engine::WriteWav(file, out)) {
        std::fprintf(stderr, "racer-sounds: cannot write %s\n", file.string().c_str());
        return false;
    }
    std::printf("%s (%.2f s)\n", file.string().c_str(), out.Length());
    return true;
}

// Per vehicle type, in CarType order.
const EngineNote kEngines[] = {
    // name            firing tau    body   Q    exhaust rough noise bright sub whine  lvl  clatter
    {"EngineSportsCar", 96, 0.004f, 190.0f, 3.0f, 760.0f, 0.15f, 0.05f, 3800.0f, 0, 0.0f, 0.0f, 0},
    {"EngineTrain", 28, 0.012f, 75.0f, 2.0f, 300.0f, 0.25f, 0.12f, 1400.0f, 4, 0.0f, 0.0f, 9},
    {"EngineSnowBike", 124, 0.003f, 420.0f, 2.5f, 1500.0f, 0.35f, 0.10f, 5000.0f, 2, 0.0f, 0.0f, 0},
    {"EngineBigFeetCar", 46, 0.009f, 110.0f, 2.5f, 420.0f, 0.35f, 0.06f, 1800.0f, 0, 0.0f, 0.0f, 0},
    {"EngineHovercraft", 60, 0.005f, 140.0f, 1.5f, 600.0f, 0.1f, 0.45f, 3000.0f, 0, 820.0f, 0.07f, 0},
    {"EngineTank", 34, 0.014f, 65.0f, 2.0f, 260.0f, 0.3f, 0.10f, 1200.0f, 0, 0.0f, 0.0f, 12},
    {"EngineHarvester", 40, 0.011f, 90.0f, 2.0f, 360.0f, 0.2f, 0.08f, 1500.0f, 2, 0.0f, 0.0f, 0},
    {"EngineMudCar", 74, 0.006f, 150.0f, 2.5f, 640.0f, 0.45f, 0.08f, 2600.0f, 0, 0.0f, 0.0f, 0},
};

int Run(int argc, char** argv) {
    if (argc != 2 || std::string(argv[1]) == "--help") {
        std::fprintf(argc == 2 ? stdout : stderr, "usage: racer-sounds OUTDIR\n");
        return argc == 2 ? 0 : 2;
    }
    const std::filesystem::path dir(argv[1]);
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    // Loudness targets (RMS) by kind: engines under everything, the chime and the results on top.
    std::vector<Clip> clips;
    std::uint32_t seed = 1;
    for (const EngineNote& note : kEngines) {
        clips.push_back({note.name, Engine(note, seed++), 0.16f, 0.7f, 0.0f});
    }
    clips.push_back({"ChangeWhoosh", Whoosh(), 0.14f, 0.8f, 0.01f});
    clips.push_back({"PerfectChime", PerfectChime(), 0.17f, 0.9f, 0.01f});
    clips.push_back({"WrongBuzz", WrongBuzz(), 0.16f, 0.75f, 0.01f});
    clips.push_back({"WallBurst", WallBurst(), 0.16f, 0.9f, 0.02f});
    clips.push_back({"Bricks", Bricks(), 0.08f, 0.7f, 0.01f});
    clips.push_back({"Splash", Splash(), 0.12f, 0.8f, 0.02f});
    clips.push_back({"Crops", Crops(), 0.09f, 0.6f, 0.01f});
    clips.push_back({"StopGrind", StopGrind(), 0.13f, 0.7f, 0.0f});
    clips.push_back({"CoinClink", CoinClink(), 0.10f, 0.7f, 0.005f});
    clips.push_back({"Click", Click(), 0.12f, 0.7f, 0.002f});
    clips.push_back({"WinFanfare", WinFanfare(), 0.17f, 0.9f, 0.02f});
    clips.push_back({"LoseSting", LoseSting(), 0.15f, 0.85f, 0.02f});
    bool ok = true;
    for (Clip& clip : clips) {
        ok = Write(dir, std::move(clip)) && ok;
    }
    return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    tools::IgnoreClosedPipes();
    return tools::CheckedExit("racer-sounds", Run(argc, argv));
}

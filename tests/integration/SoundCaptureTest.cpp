// A real race heard through OpenAL Soft's wave-file output: the mix is captured to a WAV file (the
// "wave" driver, named in a config file) and measured. OpenAL reads its drivers and config once per
// process, so each case runs in a child process of this test program with its own environment.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <thread>

#include "app/race/HeadlessRace.h"
#include "engine/audio/WavFile.h"
#include "engine/core/Debug.h"
#include "engine/scene/GameObject.h"
#include "framework/core/SoundComponent.h"
#include "game/car/change/PlayerCarChangeSystem.h"
#include "game/core/Framework.h"

namespace app::race {
namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kCaptureRate = 48000;
constexpr double kChimeHz = 2093.0;  // the chime's main note (C7)

std::filesystem::path SelfPath() {
    return std::filesystem::read_symlink("/proc/self/exe");
}

// Runs one disabled case of this program in a child with `environment` ("NAME=value ..." words,
// quoted by the caller); its exit code.
int RunChild(const std::string& test, const std::string& environment) {
    const std::string command = "env " + environment + " '" + SelfPath().string() + "' --gtest_filter=" + test +
                                " --gtest_also_run_disabled_tests > /dev/null 2>&1";
    return std::system(command.c_str());
}

struct TempDir {
    TempDir() {
        path = std::filesystem::temp_directory_path() / ("racer_sound_" + std::to_string(::getpid()));
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::filesystem::path path;
};

// ---- The children

// Level 1 played perfectly, at the pace of real time (the wave driver mixes in real time), until a
// second after the first perfect change; that change's time since the output opened goes to the
// file RACER_CAPTURE_INFO.
TEST(SoundCaptureChild, DISABLED_RaceToAfterThePerfectChange) {
    RaceOptions options;
    options.level = 1;
    options.autoplay = Autoplay::Perfect;
    HeadlessRace race(options);
    ASSERT_TRUE(race.Load()) << race.Result().error;
    framework::SoundComponent* sound = game::Framework::SoundComponent();
    ASSERT_NE(sound, nullptr);
    ASSERT_TRUE(sound->OpenOutput(framework::SoundOutput::System));
    const auto opened = std::chrono::steady_clock::now();
    race.Start();
    double changeAt = -1.0;
    for (int frame = 1; frame < 60 * 60; ++frame) {
        ASSERT_TRUE(race.StepFrame()) << "the race ended before the first perfect change had rung out";
        const auto now = std::chrono::steady_clock::now();
        const double elapsed = std::chrono::duration<double>(now - opened).count();
        const auto* player = game::PlayerCarChangeSystem::Get();
        if (changeAt < 0.0 && player && player->PerfectChangeCount() > 0) {
            changeAt = elapsed;
        }
        if (changeAt >= 0.0 && elapsed > changeAt + 1.0) {
            break;
        }
        std::this_thread::sleep_until(opened + std::chrono::duration<double>(frame * kFrame));
    }
    ASSERT_GE(changeAt, 0.0);
    sound->OpenOutput(framework::SoundOutput::Null);  // closes the wave file
    std::ofstream(std::getenv("RACER_CAPTURE_INFO")) << changeAt;
}

// With no driver that can open, the sound manager says so once and goes on silent.
TEST(SoundCaptureChild, DISABLED_NoOutputDevicePlaysSilent) {
    int lines = 0;
    engine::Debug::SetSink([&lines](engine::LogType, std::string_view message) {
        lines += message.find("Sound") != std::string_view::npos ? 1 : 0;
    });
    auto* sound = engine::GameObject::Create("Sound")->AddComponent<framework::SoundComponent>();
    EXPECT_FALSE(sound->OpenOutput(framework::SoundOutput::System));
    engine::Debug::SetSink({});
    EXPECT_EQ(sound->OutputName(), "null");
    EXPECT_EQ(lines, 1);
    EXPECT_TRUE(sound->LoadSound("Click", "Assets/Game/Sound/Click.wav"));
    EXPECT_TRUE(sound->Audio().Play("Click", {}));
}

// ---- Measuring

// Power of `hz` (Goertzel) over the mono mix's samples [begin, end).
double TonePower(const std::vector<double>& mono, std::size_t begin, std::size_t end, double hz) {
    const double k = 2.0 * std::cos(2.0 * std::numbers::pi * hz / kCaptureRate);
    double s1 = 0.0;
    double s2 = 0.0;
    for (std::size_t i = begin; i < end && i < mono.size(); ++i) {
        const double s0 = mono[i] + k * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    const double n = static_cast<double>(end - begin);
    return (s1 * s1 + s2 * s2 - k * s1 * s2) / (n * n);
}

double Rms(const std::vector<double>& mono, std::size_t begin, std::size_t end) {
    double sum = 0.0;
    for (std::size_t i = begin; i < end && i < mono.size(); ++i) {
        sum += mono[i] * mono[i];
    }
    return std::sqrt(sum / static_cast<double>(end - begin));
}

TEST(SoundCaptureTest, ARaceIsHeardAndThePerfectChimeStandsOutAboveTheEngines) {
    TempDir dir;
    const std::filesystem::path wav = dir.path / "race.wav";
    const std::filesystem::path info = dir.path / "change.txt";
    const std::filesystem::path config = dir.path / "alsoft.conf";
    std::ofstream(config) << "[general]\nfrequency = " << kCaptureRate
                          << "\nchannels = stereo\nsample-type = int16\n[wave]\nfile = " << wav.string() << "\n";
    ASSERT_EQ(RunChild("SoundCaptureChild.DISABLED_RaceToAfterThePerfectChange",
                       "ALSOFT_DRIVERS=wave ALSOFT_CONF='" + config.string() + "' RACER_CAPTURE_INFO='" +
                           info.string() + "'"),
              0);
    double changeAt = -1.0;
    std::ifstream(info) >> changeAt;
    ASSERT_GT(changeAt, 0.0);
    const auto capture = engine::ReadWavSamples(wav);
    ASSERT_TRUE(capture);
    ASSERT_EQ(capture->sampleRate, kCaptureRate);
    ASSERT_EQ(capture->channels, 2);
    std::vector<double> mono(capture->interleaved.size() / 2);
    for (std::size_t i = 0; i < mono.size(); ++i) {
        mono[i] = (capture->interleaved[2 * i] + capture->interleaved[2 * i + 1]) / 65536.0;
    }
    const auto at = [](double seconds) { return static_cast<std::size_t>(std::max(seconds, 0.0) * kCaptureRate); };
    ASSERT_GT(mono.size(), at(changeAt + 0.6)) << "the capture covers the change";

    // Not silent: the engines run from the start.
    const double engines = Rms(mono, at(changeAt - 1.2), at(changeAt - 0.2));
    EXPECT_GT(engines, 0.01);

    // Around the change, in tenths of a second: the chime's note is far stronger than anything the
    // engines put at its pitch before, and as loud as the engines themselves.
    double loudestChime = 0.0;
    double chimeTime = 0.0;
    for (double t = changeAt - 0.2; t < changeAt + 0.6; t += 0.05) {
        const double power = TonePower(mono, at(t), at(t + 0.1), kChimeHz);
        if (power > loudestChime) {
            loudestChime = power;
            chimeTime = t;
        }
    }
    double before = 0.0;
    for (double t = changeAt - 1.2; t < changeAt - 0.3; t += 0.05) {
        before = std::max(before, TonePower(mono, at(t), at(t + 0.1), kChimeHz));
    }
    EXPECT_NEAR(chimeTime, changeAt, 0.25);
    EXPECT_GT(loudestChime, 30.0 * before) << "15 dB over the engines at the chime's pitch";
    // A tone of amplitude A has Goertzel power A^2 / 4, and RMS A / sqrt 2.
    const double chimeRms = std::sqrt(loudestChime * 4.0) / std::numbers::sqrt2;
    EXPECT_GT(chimeRms, engines) << "the chime's note alone is louder than the engines";
}

TEST(SoundCaptureTest, WithoutAnOutputDeviceTheGameStartsSilentWithOneLogLine) {
    EXPECT_EQ(RunChild("SoundCaptureChild.DISABLED_NoOutputDevicePlaysSilent", "ALSOFT_DRIVERS=nonesuch"), 0);
}

}  // namespace
}  // namespace app::race

// The audio engine over the recording null device, WAV files, and OpenAL Soft's mix itself through a
// loopback device (no sound card needed): panning and the Doppler shift follow the engine's
// left-handed frame.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/audio/OpenAlAudioDevice.h"
#include "engine/audio/WavFile.h"
#include "support/TempFolder.h"

namespace engine {
namespace {

// Shared by the generated clips, the loopback device and Mix::Frequency, so frames turn into
// seconds the same way throughout: 4800 frames are 0.1 s.
constexpr int kRate = 48000;

// A sine of `hz` lasting `seconds`, at half scale.
AudioClip Tone(const std::string& name, float hz, float seconds) {
    AudioClip clip;
    clip.name = name;
    clip.sampleRate = kRate;
    // The fraction is cut off, so 0.5 s gives 24000 mono samples.
    const auto count = static_cast<std::size_t>(seconds * kRate);
    for (std::size_t i = 0; i < count; ++i) {
        clip.samples.push_back(static_cast<std::int16_t>(
            16000.0 * std::sin(2.0 * std::numbers::pi * hz * static_cast<double>(i) / kRate)));
    }
    return clip;
}

struct NullAudio {
    NullAudio() {
        auto owned = std::make_unique<NullAudioDevice>();
        // The raw pointer is taken before ownership moves into the engine. It stays valid only as
        // long as audio holds the device.
        device = owned.get();
        audio = std::make_unique<AudioEngine>(std::move(owned));
        audio->AddClip(Tone("Beep", 1000.0f, 0.5f));
    }
    NullAudioDevice* device = nullptr;
    std::unique_ptr<AudioEngine> audio;
};

TEST(WavFileTest, AClipSurvivesTheRoundTripAndATruncatedDataChunkReadsToTheEnd) {
    const test::TempFolder folder;
    const std::filesystem::path file = folder / "racer_wav_roundtrip.wav";
    const AudioClip tone = Tone("ignored", 440.0f, 0.1f);
    ASSERT_TRUE(WriteWav(file, tone));
    WavReadResult read = ReadWav(file);
    ASSERT_TRUE(read.clip) << read.error;
    // The name comes from the file name without its extension, not from the clip that was written.
    EXPECT_EQ(read.clip->name, "racer_wav_roundtrip");
    EXPECT_EQ(read.clip->sampleRate, kRate);
    EXPECT_EQ(read.clip->samples, tone.samples);

    // A capture cut short: the header promises more than the file holds.
    std::filesystem::resize_file(file, 44 + 200);
    read = ReadWav(file);
    ASSERT_TRUE(read.clip) << read.error;
    // Of the 244 bytes left, 44 are header and 200 are data, which makes 100 samples of 16 bits.
    EXPECT_EQ(read.clip->samples.size(), 100u);

    // 30 bytes cut into the 44-byte header itself, so no clip can be read.
    std::filesystem::resize_file(file, 30);
    EXPECT_FALSE(ReadWav(file).clip);
    std::filesystem::remove(file);
    EXPECT_EQ(ReadWav(file).error, "cannot be read");
}

TEST(AudioEngineTest, AOneShotEndsAfterItsLengthAndALoopPlaysOn) {
    NullAudio a;
    const AudioVoice once = a.audio->Play("Beep", {});
    VoiceSettings looped;
    looped.loop = true;
    const AudioVoice loop = a.audio->Play("Beep", looped);
    EXPECT_FALSE(a.audio->Play("Unknown", {}));
    // Beep lasts 0.5 s: after 0.4 s the one-shot still plays, and at 0.6 s in total it is over
    // while the loop has wrapped around.
    a.audio->Update(0.4f);
    EXPECT_TRUE(a.audio->IsPlaying(once));
    a.audio->Update(0.2f);
    EXPECT_FALSE(a.audio->IsPlaying(once));
    EXPECT_TRUE(a.audio->IsPlaying(loop));
    // The one-shot and the loop count once each. The loop's wrap adds no further play.
    EXPECT_EQ(a.device->PlayCount("Beep"), 2);
}

TEST(AudioEngineTest, AFadeReachesItsGainOverItsTimeAndMayStopTheVoice) {
    NullAudio a;
    VoiceSettings settings;
    settings.loop = true;
    settings.gain = 0.8f;
    const AudioVoice voice = a.audio->Play("Beep", settings);
    // The device numbers its voices itself, so the number is taken from the latest play, before
    // anything else is started.
    const int deviceVoice = a.device->Played().back().voice;
    // The gain falls from 0.8 to 0 over 1 s: halfway it is 0.4, and the second update passes the
    // end at 1.1 s. The final true then stops the voice, which would otherwise loop on silently.
    a.audio->Fade(voice, 0.0f, 1.0f, true);
    a.audio->Update(0.5f);
    EXPECT_NEAR(a.device->FindVoice(deviceVoice)->settings.gain, 0.4f, 1e-5f);
    a.audio->Update(0.6f);
    EXPECT_FALSE(a.audio->IsPlaying(voice));
    EXPECT_FALSE(a.device->FindVoice(deviceVoice)->playing);
}

TEST(AudioEngineTest, MuteAndMasterVolumeAreKeptApart) {
    NullAudio a;
    a.audio->SetMasterVolume(0.5f);
    EXPECT_FLOAT_EQ(a.device->MasterGain(), 0.5f);
    a.audio->SetMuted(true);
    EXPECT_FLOAT_EQ(a.device->MasterGain(), 0.0f);
    a.audio->SetMasterVolume(1.0f);  // lifting the volume does not unmute
    EXPECT_FLOAT_EQ(a.device->MasterGain(), 0.0f);
    a.audio->SetMuted(false);
    EXPECT_FLOAT_EQ(a.device->MasterGain(), 1.0f);
}

// ---- OpenAL Soft through a loopback device.

struct Mix {
    std::vector<std::int16_t> stereo;
    double Rms(int channel) const {
        double sum = 0.0;
        // Samples alternate left and right, so channel 0 reads the even indices and channel 1 the
        // odd ones. The divisor is the number of frames, half the sample count.
        for (std::size_t i = static_cast<std::size_t>(channel); i < stereo.size(); i += 2) {
            sum += static_cast<double>(stereo[i]) * stereo[i];
        }
        return std::sqrt(sum / (static_cast<double>(stereo.size()) / 2.0));
    }
    // Upward zero crossings per second of the left channel.
    double Frequency() const {
        int crossings = 0;
        for (std::size_t i = 2; i < stereo.size(); i += 2) {
            // A sine crosses zero upward once per cycle. Over the 0.25 s that RenderTone mixes,
            // each crossing is worth 4 Hz, well inside the 30 Hz tolerance of the Doppler test.
            crossings += stereo[i - 2] < 0 && stereo[i] >= 0 ? 1 : 0;
        }
        return crossings / (static_cast<double>(stereo.size()) / 2.0 / kRate);
    }
};

// 0.25 s of one looped 1 kHz voice with `settings`, the listener at the origin looking along +Z.
Mix RenderTone(VoiceSettings settings) {
    std::string error;
    auto device = OpenAlAudioDevice::OpenLoopback(kRate, error);
    EXPECT_TRUE(device) << error;
    Mix mix;
    // A fatal ASSERT can't be used in a function that returns a value, so a missing device is
    // recorded above and an empty mix returned.
    if (!device) {
        return mix;
    }
    // Render is called on the device itself, so its address is kept before the engine takes
    // ownership.
    OpenAlAudioDevice* raw = device.get();
    AudioEngine audio(std::move(device));
    audio.AddClip(Tone("Tone", 1000.0f, 1.0f));
    audio.SetListener({});
    settings.loop = true;
    EXPECT_TRUE(audio.Play("Tone", settings));
    // A quarter second is 12000 frames, or 24000 interleaved samples.
    mix.stereo.resize(static_cast<std::size_t>(kRate / 4) * 2);
    raw->Render(mix.stereo.data(), kRate / 4);
    return mix;
}

TEST(OpenAlAudioDeviceTest, AVoiceOnTheRightIsLouderOnTheRightChannel) {
    VoiceSettings right;
    right.positional = true;
    right.position = Vector3(6.0f, 0.0f, 2.0f);
    const Mix mix = RenderTone(right);
    EXPECT_GT(mix.Rms(1), 1.5 * mix.Rms(0));
}

TEST(OpenAlAudioDeviceTest, AnApproachingVoiceSoundsHigherThanAReceedingOne) {
    VoiceSettings coming;
    coming.positional = true;
    coming.position = Vector3(2.0f, 0.0f, 30.0f);
    // From z = 30, a negative z velocity leads towards the listener at the origin. The 2 units of
    // x barely tilt that line, so almost the full 40 counts towards the shift.
    coming.velocity = Vector3(0.0f, 0.0f, -40.0f);
    VoiceSettings going = coming;
    going.velocity = Vector3(0.0f, 0.0f, 40.0f);
    const double up = RenderTone(coming).Frequency();
    const double down = RenderTone(going).Frequency();
    // 343 / (343 - 40) and 343 / (343 + 40): about 1132 Hz and 896 Hz.
    EXPECT_NEAR(up, 1132.0, 30.0);
    EXPECT_NEAR(down, 896.0, 30.0);
}

TEST(OpenAlAudioDeviceTest, TheMasterGainScalesTheMix) {
    VoiceSettings plain;
    std::string error;
    auto device = OpenAlAudioDevice::OpenLoopback(kRate, error);
    ASSERT_TRUE(device) << error;
    OpenAlAudioDevice* raw = device.get();
    AudioEngine audio(std::move(device));
    audio.AddClip(Tone("Tone", 1000.0f, 1.0f));
    plain.loop = true;
    audio.Play("Tone", plain);
    Mix loud;
    loud.stereo.resize(9600);
    raw->Render(loud.stereo.data(), 4800);
    audio.SetMuted(true);
    Mix muted;
    muted.stereo.resize(9600);
    raw->Render(muted.stereo.data(), 4800);  // the first frames may still ramp down
    // This overwrites the first muted block, so the measurement sees only the settled output.
    raw->Render(muted.stereo.data(), 4800);
    // A sine with a peak of 16000 has an RMS of about 11300, so 1000 leaves wide room for
    // attenuation in the mix.
    EXPECT_GT(loud.Rms(0), 1000.0);
    EXPECT_LT(muted.Rms(0), 1.0);
}

}  // namespace
}  // namespace engine

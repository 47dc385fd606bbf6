#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "engine/audio/AudioClip.h"

namespace engine {

// RIFF/WAVE files of 16-bit PCM. Reading takes mono or stereo (stereo is mixed down to mono) and
// names the clip after the file's stem; anything else is refused with a reason.
struct WavReadResult {
    std::optional<AudioClip> clip;
    std::string error;  // why there is no clip
};
WavReadResult ReadWav(const std::filesystem::path& path);

// Writes `clip` as a mono 16-bit PCM file; false when the file cannot be written.
bool WriteWav(const std::filesystem::path& path, const AudioClip& clip);

// The samples of a 16-bit PCM file with their channel count, unmixed (for tests that measure a
// capture).
struct WavSamples {
    int sampleRate = 0;
    int channels = 0;
    std::vector<std::int16_t> interleaved;
};
std::optional<WavSamples> ReadWavSamples(const std::filesystem::path& path);

}  // namespace engine

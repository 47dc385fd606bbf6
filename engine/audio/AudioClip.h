#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// A sound as the mixer takes it: mono 16-bit samples at one rate. Mono, because every voice of the
// game is placed (or centred) by the mixer itself.
struct AudioClip {
    std::string name;
    int sampleRate = 48000;
    std::vector<std::int16_t> samples;

    float Length() const { return sampleRate > 0 ? static_cast<float>(samples.size()) / sampleRate : 0.0f; }
};

}  // namespace engine

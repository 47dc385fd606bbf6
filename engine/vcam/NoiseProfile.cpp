/*
 * Builds shake offsets by summing octaves of gradient noise for each axis. Nothing is stored
 * between calls, so the same time, gains and seed give the same offsets.
 */
#include "engine/vcam/NoiseProfile.h"

#include <cmath>
#include <cstdint>

namespace engine {
namespace {

float Gradient(std::int32_t cell) {
    // A hashed slope in -1..1 per whole number.
    std::uint32_t h = static_cast<std::uint32_t>(cell) * 0x9E3779B1u;
    h ^= h >> 15;
    h *= 0x85EBCA77u;
    h ^= h >> 13;
    // Maps the low 16 bits to a slope: 0 becomes -1 and 65535 becomes 1.
    return static_cast<float>(h & 0xFFFFu) / 32767.5f - 1.0f;
}

float Channel(const std::vector<NoiseOctave>& octaves, float t, float amplitudeGain, float frequencyGain, float seed) {
    float value = 0.0f;
    for (std::size_t i = 0; i < octaves.size(); ++i) {
        const NoiseOctave& o = octaves[i];
        // The per-octave shift keeps layers of equal frequency from moving in step.
        value += PerlinNoise1D(t * o.frequency * frequencyGain + seed * 13.7f + static_cast<float>(i) * 71.3f) *
                 o.amplitude * amplitudeGain;
    }
    return value;
}

}  // namespace

float PerlinNoise1D(float x) {
    // Floor, not truncation, keeps f in 0..1 for negative x: -0.25 lies in cell -1 at f = 0.75.
    const float cell = std::floor(x);
    const float f = x - cell;
    const auto i = static_cast<std::int32_t>(cell);
    const float a = Gradient(i) * f;
    const float b = Gradient(i + 1) * (f - 1.0f);
    const float u = f * f * f * (f * (f * 6.0f - 15.0f) + 10.0f);
    // Opposing slopes of 1 and -1 meet at 0.5 halfway, so doubling brings the peak to 1.
    return (a + (b - a) * u) * 2.0f;
}

void NoiseProfile::Evaluate(float t, float amplitudeGain, float frequencyGain, float seed, Vector3& position,
                            Vector3& rotation) const {
    position = Vector3(Channel(positionX, t, amplitudeGain, frequencyGain, seed),
                       Channel(positionY, t, amplitudeGain, frequencyGain, seed + 1.0f),
                       Channel(positionZ, t, amplitudeGain, frequencyGain, seed + 2.0f));
    rotation = Vector3(Channel(rotationX, t, amplitudeGain, frequencyGain, seed + 3.0f),
                       Channel(rotationY, t, amplitudeGain, frequencyGain, seed + 4.0f),
                       Channel(rotationZ, t, amplitudeGain, frequencyGain, seed + 5.0f));
}

}  // namespace engine

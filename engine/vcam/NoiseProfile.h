#pragma once

#include <vector>

#include "engine/math/Vector3.h"

namespace engine {

// One layer of smooth noise: how often it swings (per second) and how far (metres or degrees).
struct NoiseOctave {
    float frequency = 1.0f;
    float amplitude = 0.0f;
};

// A camera shake: layers of Perlin noise on each position and rotation axis. Content asset
// (type "NoiseProfile").
struct NoiseProfile {
    std::vector<NoiseOctave> positionX, positionY, positionZ;  // metres, in the camera's frame
    std::vector<NoiseOctave> rotationX, rotationY, rotationZ;  // degrees

    // The offsets at time t (seconds) scaled by the gains; `seed` separates cameras.
    void Evaluate(float t, float amplitudeGain, float frequencyGain, float seed, Vector3& position,
                  Vector3& rotation) const;
};

// Smooth 1D gradient noise in about -1..1, zero at whole numbers.
float PerlinNoise1D(float x);

}  // namespace engine

/*
 * Holds one process-wide volume in a function-local static, created on first use whatever the
 * static initialisation order; a global reset returns it to 1.
 */
#include "engine/core/AudioListener.h"

#include <algorithm>

#include "engine/core/GlobalState.h"

namespace engine {
namespace {

float& Volume() {
    static float volume = 1.0f;
    return volume;
}

GlobalResetRegistrar resetAudioListener(ResetOrder::Engine, [] { Volume() = 1.0f; });

}  // namespace

float AudioListener::volume() {
    return Volume();
}

void AudioListener::SetVolume(float value) {
    Volume() = std::clamp(value, 0.0f, 1.0f);
}

}  // namespace engine

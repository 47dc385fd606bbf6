#pragma once

namespace engine {

// The global volume every sound is played at: the sound manager's mix follows it every frame. The
// game silences itself through it while an advertisement plays.
class AudioListener {
public:
    // 0 (silent) to 1 (full).
    static float volume();
    // Clamped to 0..1.
    static void SetVolume(float value);
};

}  // namespace engine

#include "game/services/sound/EngineNote.h"

#include <algorithm>

namespace game {

namespace {

constexpr float kIdlePitch = 0.62f;
constexpr float kPitchPerMetrePerSecond = 0.78f / 40.0f;
constexpr float kTopSpeed = 60.0f;  // m/s: no engine note climbs above this speed's
constexpr float kLoadPitch = 0.18f;
constexpr float kCruiseGain = 0.45f;
constexpr float kLoadGain = 0.25f;

}  // namespace

EngineNote EngineNoteFor(const EngineState& state) {
    const float speed = std::clamp(state.speed, 0.0f, kTopSpeed);
    float load = 0.0f;
    if (state.held) {
        load = 1.0f;
    } else if (state.targetSpeed > 0.0f) {
        // A quarter of the target below it is full load.
        load = std::clamp((state.targetSpeed - state.speed) / (0.25f * state.targetSpeed), 0.0f, 1.0f);
    }
    EngineNote note;
    note.pitch = kIdlePitch + kPitchPerMetrePerSecond * speed + kLoadPitch * load;
    note.gain = kCruiseGain + kLoadGain * load;
    return note;
}

}  // namespace game

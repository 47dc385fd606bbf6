#pragma once

namespace game {

// What a car's engine sounds like this frame: its looped note's playback rate and level.
struct EngineNote {
    float pitch = 1.0f;
    float gain = 0.0f;
};

// The car's state the note follows.
struct EngineState {
    float speed = 0.0f;        // m/s along the road
    float targetSpeed = 0.0f;  // m/s the engine pushes towards (0 without a target)
    bool held = false;         // pressed against a wall or held by a stop volume: revving in place
};

// Rate and level of the note: the pitch climbs with speed (0.62 standing, 1.4 at 40 m/s, capped
// beyond 60 m/s), the load (how far the car is below its target, full when held) adds a little
// pitch and most of the level, so a car pulling away is loud and one cruising at its target is
// calm. A pure rule, so tests read it from a table.
EngineNote EngineNoteFor(const EngineState& state);

}  // namespace game

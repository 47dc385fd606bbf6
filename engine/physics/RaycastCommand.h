#pragma once

#include <span>

#include "engine/jobs/JobHandle.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

// One ray of a batch. A zero-cleared command (no direction, no distance) hits nothing. Triggers are
// hit as Physics::queriesHitTriggers() says at scheduling time.
struct RaycastCommand {
    Vector3 from;
    Vector3 direction;  // normalised by the cast
    float distance = Physics::kInfinity;
    int layerMask = Physics::kDefaultRaycastLayers;

    // Casts every command (a small batch on the calling thread, a large one on the job workers); results[i] receives
    // the closest hit of commands[i] (zero-cleared when it hits nothing). Brings the world up to date first, so call it
    // on the main thread; until the returned handle completes, the world must not change and both spans must stay
    // alive. Throws std::invalid_argument when results is shorter than commands.
    static JobHandle ScheduleBatch(std::span<const RaycastCommand> commands, std::span<RaycastHit> results,
                                   int minCommandsPerJob);
};

}  // namespace engine

#pragma once

#include <vector>

#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

namespace engine {

// A path through waypoints in the object's local space, smooth through each (Catmull-Rom). Path
// positions run from 0 at the first waypoint to waypoints - 1 at the last; in between they are
// clamped (or wrapped when looped).
class SmoothPath : public Component {
public:
    std::vector<Vector3> waypoints;
    bool looped = false;

    float MinPosition() const { return 0.0f; }
    // waypoints - 1 (waypoints when looped); 0 for fewer than two.
    float MaxPosition() const;
    // Clamped or wrapped into range.
    float StandardizePosition(float position) const;
    // World position at a path position; the object's position without waypoints.
    Vector3 EvaluatePosition(float position) const;
    Vector3 EvaluateTangent(float position) const;
};

}  // namespace engine

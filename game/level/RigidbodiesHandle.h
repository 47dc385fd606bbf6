#pragma once

#include <functional>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {
class Rigidbody;
class Transform;
}  // namespace engine

namespace game {

// Remembers where a set of loose bodies (the pieces of a breakable obstacle, the finish banner)
// stood in their parent, so that they can be put back when their road segment is shown again.
// Bodies are not owned; each must outlive the handle or be re-recorded before it is freed.
class RigidbodiesHandle {
public:
    using ResetCallback = std::function<void(engine::Rigidbody*)>;

    const std::vector<engine::Rigidbody*>& Rigidbodies() const { return rigidbodies; }

    // Forgets what was recorded, then records each body with its transform's local position,
    // rotation, scale and parent.
    void RecordRigidbodies(const std::vector<engine::Rigidbody*>& list);
    // For each recorded body still alive (not destroyed, with its transform): back in the world if it
    // was parked, under its parent at its local pose, velocities zeroed, asleep; then
    // `resetCallback(body)` when one is given.
    void ResetRigidbodies(const ResetCallback& resetCallback = {});
    // Takes out of the world (its object inactive until the next reset) every dynamic body below
    // `height` (world Y): one that fell off the road would otherwise fall, and cost the physics step,
    // for the rest of the race.
    void ParkFallen(float height);
    // The same for every dynamic body more than `margin` metres behind the view plane of a camera at
    // `eye` looking along unit `forward`: the race only moves on, nobody will see it again, and
    // settling debris is the dearest thing the physics step does.
    void ParkBehind(const engine::Vector3& eye, const engine::Vector3& forward, float margin);

private:
    std::vector<engine::Rigidbody*> rigidbodies;
    std::vector<engine::Vector3> originPositions;     // local
    std::vector<engine::Quaternion> originRotations;  // local
    std::vector<engine::Vector3> originLocalScales;
    std::vector<engine::Transform*> originParents;
    std::vector<bool> parked;  // taken out by ParkFallen or ParkBehind

    template <class Out>
    void ParkWhere(Out&& out);
};

}  // namespace game

/*
 * Chains segments by moving their roots: the first is placed by PlaceFirst, and each later one is
 * turned, then shifted, onto the exit before it.
 */
#include "game/level/RoadJoint.h"

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Transform.h"

namespace game {

void RoadJoint::PlaceFirst(engine::Transform& root, const engine::Transform& entrance, const engine::Transform& exit) {
    // For a segment centred on a root at the origin, with its entrance at z -20 and exit at z 20,
    // the root moves to z 20 and the entrance lands on 0.
    const engine::Vector3 half = (exit.position() - entrance.position()) * 0.5f;
    root.SetPosition(half);
    root.SetRotation(engine::Quaternion::identity());
}

void RoadJoint::Append(const engine::Transform& prevExit, engine::Transform& backRoot,
                       const engine::Transform& backEntrance) {
    // The turn still missing: with the exit at yaw 90 and the entrance at yaw 30, q is a yaw of
    // 60.
    const engine::Quaternion q = prevExit.rotation() * engine::Quaternion::Inverse(backEntrance.rotation());
    backRoot.SetRotation(q * backRoot.rotation());
    // Positions are read after the turn: the entrance moved with the root.
    const engine::Vector3 p = prevExit.position();
    const engine::Vector3 b = backRoot.position();
    const engine::Vector3 e = backEntrance.position();
    // Keeps the root's offset from its entrance: p 100, b 20 and e 5 put the root at 115.
    backRoot.SetPosition(p + (b - e));
}

}  // namespace game

#pragma once

namespace engine {
class Transform;
}

namespace game {

// Where road segments go. A segment is its root transform with an entrance and an exit transform
// somewhere below it; the road is the chain of segments joined exit to entrance.
struct RoadJoint {
    // Puts the first segment at half its entrance-to-exit vector, read as the segment stands, with
    // identity rotation.
    static void PlaceFirst(engine::Transform& root, const engine::Transform& entrance, const engine::Transform& exit);
    // Turns and moves the segment of `backRoot` so that `backEntrance` coincides with `prevExit` in
    // position and orientation.
    static void Append(const engine::Transform& prevExit, engine::Transform& backRoot,
                       const engine::Transform& backEntrance);
};

}  // namespace game

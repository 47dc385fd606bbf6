#pragma once

namespace engine {
class Collider;
class Transform;
}  // namespace engine

namespace game {

// The first collider on `layerMask` (triggers included) overlapping the box a body volume stands
// for: centred on its position, half its lossy scale on each side, turned with it. Answered through
// the game's shared one-slot result buffer, so nothing is allocated; nullptr when nothing overlaps
// or there is no body volume.
engine::Collider* OverlapBodyVolume(const engine::Transform* bodyVolume, int layerMask);

}  // namespace game

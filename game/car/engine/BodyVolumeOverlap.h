#pragma once

#include <array>
#include <cstddef>
#include <span>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "game/core/GameLayer.h"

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

// The colliders on `layerMask` overlapping the body volume's box, in instance-id order, written to
// `results` (at most its size); empty without a body volume.
std::span<engine::Collider*> OverlapBodyVolume(const engine::Transform* bodyVolume, int layerMask,
                                               std::span<engine::Collider*> results);

// While one lives, the body-volume queries of one car's fixed step about the obstacle layers share
// one query of the box: a car's obstacle components ask about the same box one layer after the other.
// The shared answer holds while the box stays where it was and no component has acted on what it
// found; a component that acts calls ForgetSharedOverlaps(). Scopes nest; the innermost one shares.
class SharedBodyVolumeOverlaps {
public:
    static constexpr int kSharedLayers =
        GameLayerMask::Wall | GameLayerMask::StopVolume | GameLayerMask::FinishRoadBanner | GameLayerMask::Crop;
    static constexpr std::size_t kCapacity = 64;

    explicit SharedBodyVolumeOverlaps(const engine::Transform* bodyVolume);
    ~SharedBodyVolumeOverlaps();
    SharedBodyVolumeOverlaps(const SharedBodyVolumeOverlaps&) = delete;
    SharedBodyVolumeOverlaps& operator=(const SharedBodyVolumeOverlaps&) = delete;

    // The world may have changed: the next query asks the physics again.
    static void ForgetSharedOverlaps();

private:
    friend std::span<engine::Collider*> OverlapBodyVolume(const engine::Transform*, int, std::span<engine::Collider*>);
    // Answers from the shared query when it holds for this box and mask (making it if needed);
    // false when the caller must ask the physics itself.
    static bool TryAnswer(const engine::Transform* bodyVolume, const engine::Vector3& center,
                          const engine::Vector3& halfExtents, const engine::Quaternion& orientation, int layerMask,
                          std::span<engine::Collider*> results, std::size_t& count);

    const engine::Transform* bodyVolume_;
    SharedBodyVolumeOverlaps* outer_;
    bool valid_ = false;
    engine::Vector3 center_;
    engine::Vector3 halfExtents_;
    engine::Quaternion orientation_;
    std::size_t count_ = 0;
    std::array<engine::Collider*, kCapacity> hits_{};
    std::array<int, kCapacity> layers_{};  // each hit's layer when it was found
};

}  // namespace game

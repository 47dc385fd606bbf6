/*
 * Finds the colliders inside a car's body box, letting several queries for the same box share one
 * physics call. While a SharedBodyVolumeOverlaps object lives, the first query within its layers
 * fetches all shared layers, and later ones filter that stored answer by their own mask. Queries
 * it cannot answer go straight to the physics. Scopes form a stack through a static pointer, and
 * the innermost one is the only one consulted.
 */
#include "game/car/engine/BodyVolumeOverlap.h"

#include <algorithm>

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Transform.h"
#include "game/core/CommonUtility.h"

namespace game {
namespace {

// Returns a reference to the pointer so that constructor and destructor can replace it. It is
// plain shared state without a lock, so scopes and queries belong on one thread.
SharedBodyVolumeOverlaps*& InnermostScope() {
    static SharedBodyVolumeOverlaps* scope = nullptr;
    return scope;
}

// Compared exactly, without tolerance, so a box that moved even slightly is queried afresh.
bool Same(const engine::Vector3& a, const engine::Vector3& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

bool Same(const engine::Quaternion& a, const engine::Quaternion& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

int Query(const engine::Vector3& center, const engine::Vector3& halfExtents, const engine::Quaternion& orientation,
          int layerMask, std::span<engine::Collider*> results) {
    return engine::Physics::OverlapBoxNonAlloc(center, halfExtents, results, orientation, layerMask,
                                               engine::QueryTriggerInteraction::Collide);
}

}  // namespace

SharedBodyVolumeOverlaps::SharedBodyVolumeOverlaps(const engine::Transform* bodyVolume)
    : bodyVolume_(bodyVolume), outer_(InnermostScope()) {
    InnermostScope() = this;
}

SharedBodyVolumeOverlaps::~SharedBodyVolumeOverlaps() {
    // Puts the enclosing scope back, which requires scopes to end in the reverse order of their
    // creation, as local variables do.
    InnermostScope() = outer_;
}

// Needed when colliders may have changed while the box stayed put, since the box comparison alone
// cannot notice that.
void SharedBodyVolumeOverlaps::ForgetSharedOverlaps() {
    if (SharedBodyVolumeOverlaps* scope = InnermostScope()) {
        scope->valid_ = false;
    }
}

bool SharedBodyVolumeOverlaps::TryAnswer(const engine::Transform* bodyVolume, const engine::Vector3& center,
                                         const engine::Vector3& halfExtents, const engine::Quaternion& orientation,
                                         int layerMask, std::span<engine::Collider*> results, std::size_t& count) {
    SharedBodyVolumeOverlaps* scope = InnermostScope();
    // One layer outside the shared set is enough to refuse, because the stored answer would lack
    // that layer's colliders.
    if (!scope || scope->bodyVolume_ != bodyVolume || (layerMask & ~kSharedLayers) != 0) {
        return false;
    }
    if (!scope->valid_ || !Same(scope->center_, center) || !Same(scope->halfExtents_, halfExtents) ||
        !Same(scope->orientation_, orientation)) {
        const int found = Query(center, halfExtents, orientation, kSharedLayers, scope->hits_);
        scope->count_ = static_cast<std::size_t>(found);
        // A full buffer may have left some out: those boxes are asked layer by layer.
        scope->valid_ = scope->count_ < kCapacity;
        // The box is remembered together with its answer, so the next call can tell whether the
        // answer still applies. After a full buffer valid_ stays false and the next call queries
        // again.
        scope->center_ = center;
        scope->halfExtents_ = halfExtents;
        scope->orientation_ = orientation;
        for (std::size_t i = 0; i < scope->count_; ++i) {
            // Layers are noted at query time, so the filter below need not touch the colliders; a
            // later layer change shows only after a new query.
            scope->layers_[i] = scope->hits_[i]->layer();
        }
    }
    if (!scope->valid_) {
        return false;
    }
    // The physics answers in instance-id order whatever the mask, so one layer's answer is the
    // shared one with the other layers left out.
    count = 0;
    // Stops once the caller's buffer is full. With stored layers 8, 10, 8 and a mask of 1 << 8,
    // the first and third hits are copied and count ends at 2.
    for (std::size_t i = 0; i < scope->count_ && count < results.size(); ++i) {
        if ((layerMask & (1 << scope->layers_[i])) != 0) {
            results[count++] = scope->hits_[i];
        }
    }
    return true;
}

std::span<engine::Collider*> OverlapBodyVolume(const engine::Transform* bodyVolume, int layerMask,
                                               std::span<engine::Collider*> results) {
    if (!bodyVolume) {
        return {};
    }
    const engine::Vector3 center = bodyVolume->position();
    // The transform's scale is taken as the full size of the box, so a scale of (2, 1, 4) gives
    // half extents (1, 0.5, 2).
    const engine::Vector3 halfExtents = bodyVolume->lossyScale() * 0.5f;
    const engine::Quaternion orientation = bodyVolume->rotation();
    std::size_t count = 0;
    if (!SharedBodyVolumeOverlaps::TryAnswer(bodyVolume, center, halfExtents, orientation, layerMask, results, count)) {
        count = static_cast<std::size_t>(Query(center, halfExtents, orientation, layerMask, results));
    }
    // The returned span is a view into the caller's buffer, cut to the number found, and lives no
    // longer than that buffer.
    return results.first(count);
}

engine::Collider* OverlapBodyVolume(const engine::Transform* bodyVolume, int layerMask) {
    auto& results = CommonUtility::CacheOneColliderArray();
    const std::span<engine::Collider*> found =
        OverlapBodyVolume(bodyVolume, layerMask, std::span<engine::Collider*>(results));
    // This is the first collider in the order of the query, not the nearest one.
    return found.empty() ? nullptr : found[0];
}

}  // namespace game

#pragma once

#include <cstddef>
#include <span>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider;
class PhysicsScene;
struct RaycastCommand;

// The engine's physics entry points, acting on the default physics scene. Queries may be called at
// any time on the main thread, including from FixedUpdate and contact callbacks.
class Physics {
public:
    static constexpr int kIgnoreRaycastLayer = 1 << 2;
    static constexpr int kDefaultRaycastLayers = ~kIgnoreRaycastLayer;
    static constexpr int kAllLayers = ~0;
    static constexpr float kInfinity = Mathf::Infinity;

    static PhysicsScene& defaultPhysicsScene();

    static Vector3 gravity();
    static void SetGravity(const Vector3& gravity);
    // When on (default), transform changes made by code reach the bodies before every query, not
    // only before the next step.
    static bool autoSyncTransforms();
    static void SetAutoSyncTransforms(bool on);
    static void SyncTransforms();
    // Whether queries asked with QueryTriggerInteraction::UseGlobal report triggers (default true).
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool on);

    // Layer collision matrix; all pairs collide by default. Layers outside 0..31 throw
    // std::out_of_range.
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);

    // Spare room for the physics library's memory blocks never asked for before: made at level load,
    // so that the frames after take nothing from the system (freed blocks are always reused).
    static void ReserveMemory(std::size_t bytes);

    // Advances the world by `step` seconds now (the main loop does this every fixed step).
    static void Simulate(float step);

    // Closest hit of the ray within maxDistance on the layers of layerMask.
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance = kInfinity,
                        int layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = kInfinity,
                        int layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Raycast for every command, at once and on this thread: rays close together share the search
    // for what lies near them. results[i] gets commands[i]'s closest hit (zero-cleared for none).
    // Throws std::invalid_argument when results is shorter than commands.
    static void Raycasts(std::span<const RaycastCommand> commands, std::span<RaycastHit> results,
                         QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // Colliders overlapping the oriented box, written to `results` in instance-id order; returns how
    // many were written (at most results.size()). Allocates nothing once warm.
    static int OverlapBoxNonAlloc(const Vector3& center, const Vector3& halfExtents, std::span<Collider*> results,
                                  const Quaternion& orientation = Quaternion::identity(), int layerMask = kAllLayers,
                                  QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
};

}  // namespace engine

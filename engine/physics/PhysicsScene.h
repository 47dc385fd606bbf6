#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/memory/BlockPool.h"
#include "engine/physics/LayerCollisionMatrix.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

namespace bullet {
class World;
}
class Collider;
class ContactTracker;
class Rigidbody;
struct RaycastCommand;

// The physics world: bodies and colliders, the fixed step, queries and contact callbacks. One scene
// serves the process (Default()); it is created with the first physics object, hooks itself into the
// main loop's PhysicsStep stage and is emptied by the global reset.
//
// Threads: everything runs on the main thread except the batched ray casts, which read the world
// concurrently. While a batch runs the world must not change (no step, no object added, moved or
// removed): complete the batch's JobHandle first.
class PhysicsScene {
public:
    static PhysicsScene& Default();

    Vector3 gravity() const { return gravity_; }
    void SetGravity(const Vector3& gravity);
    bool autoSyncTransforms() const { return autoSyncTransforms_; }
    void SetAutoSyncTransforms(bool on) { autoSyncTransforms_ = on; }
    bool queriesHitTriggers() const { return queriesHitTriggers_; }
    void SetQueriesHitTriggers(bool on) { queriesHitTriggers_ = on; }
    LayerCollisionMatrix& layerMatrix() { return layers_; }

    // One world step of `seconds`: transforms are pushed to the bodies, forces applied, the world
    // stepped once, poses written back to the transforms, then contact callbacks run.
    void Simulate(float seconds);
    // Pushes transform changes made by code to the bodies and colliders.
    void SyncTransforms();

    bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance, int layerMask,
                 QueryTriggerInteraction triggers);
    int OverlapBox(const Vector3& center, const Vector3& halfExtents, std::span<Collider*> results,
                   const Quaternion& orientation, int layerMask, QueryTriggerInteraction triggers);

    // Brings the world up to date for queries (pending changes, transforms when autoSyncTransforms is
    // on, bounding boxes). After it, RaycastConcurrent may run on any thread until the world changes.
    void PrepareQueries();
    bool RaycastConcurrent(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                           bool hitTriggers, RaycastHit& hit) const;
    // RaycastConcurrent for every command, on this thread; a batch of nearby rays (a wheel's fan)
    // shares one walk of the static colliders. `hits` holds at least as many as `commands`.
    static constexpr std::size_t kMaxBatchedRays = 32;
    void RaycastBatch(std::span<const RaycastCommand> commands, std::span<RaycastHit> hits, bool hitTriggers) const;
    bool HitsTriggers(QueryTriggerInteraction triggers) const {
        return triggers == QueryTriggerInteraction::Collide ||
               (triggers == QueryTriggerInteraction::UseGlobal && queriesHitTriggers_);
    }

    int bodyCount() const { return static_cast<int>(bodies_.size()); }
    int colliderCount() const { return static_cast<int>(colliders_.size()); }
    int stepCount() const { return stepCount_; }

    // Removes every object (they are left out of the world) and restores the default settings.
    void Reset();

    // Called by the components.
    void AddCollider(Collider* collider);
    void RemoveCollider(Collider* collider);
    void ColliderShapeChanged(Collider* collider);
    void AddBody(Rigidbody* body);
    void RemoveBody(Rigidbody* body);
    void BodyMassChanged(Rigidbody* body);
    void BodyTypeChanged(Rigidbody* body);  // kinematic or gravity flag
    void BodyPoseChanged(Rigidbody* body);  // teleported by code: bounding box and transform

    PhysicsScene(const PhysicsScene&) = delete;
    PhysicsScene& operator=(const PhysicsScene&) = delete;

private:
    PhysicsScene();
    ~PhysicsScene();

    void CreateWorld();
    void Flush();
    void AttachCollider(Collider* collider, Rigidbody* body);
    void DetachCollider(Collider* collider);
    Rigidbody* FindBody(const Collider* collider, const Rigidbody* excluded) const;
    void BuildShape(Collider* collider, bool forDynamicBody);
    void RebuildBody(Rigidbody* body);
    void PlaceColliderObject(Collider* collider);
    void PlaceBody(Rigidbody* body);
    void ConfigureBody(Rigidbody* body);
    void ReattachColliders(Rigidbody* body, const Rigidbody* excluded);
    void PreStep(Rigidbody* body, float dt);
    void PostStep(Rigidbody* body);
    void FollowTriggers(Rigidbody* body);
    // Which body each body's own or part transform belongs to (counted: parts may share one).
    void WatchPart(Transform* t, Rigidbody* body);
    void UnwatchPart(Transform* t);
    void SyncMovedBodies(const std::vector<Transform*>& changed);
    void SyncBody(Rigidbody* body);
    void SyncStaticCollider(Collider* collider);

    std::unique_ptr<bullet::World> world_;
    std::unique_ptr<ContactTracker> contacts_;
    LayerCollisionMatrix layers_;
    Vector3 gravity_;
    bool autoSyncTransforms_ = true;
    bool staticsDirty_ = true;  // a collider joined the world since the last walk over all
    bool syncPending_ = true;   // a body or collider joined, left or changed since the last transform walk
    std::vector<Transform*> changedScratch_;
    std::vector<float> volumesScratch_;  // RebuildBody's part volumes
    struct BodyPart {
        Rigidbody* body;
        int count;
    };
    // Pooled: a vehicle change takes one car's parts out and another's in.
    std::unordered_map<const Transform*, BodyPart, std::hash<const Transform*>, std::equal_to<>,
                       PoolAllocator<std::pair<const Transform* const, BodyPart>>>
        bodyParts_;
    bool queriesHitTriggers_ = true;
    bool aabbsDirty_ = true;
    bool structureDirty_ = true;
    bool stepping_ = false;
    int stepCount_ = 0;
    std::vector<Rigidbody*> bodies_;
    std::vector<Collider*> colliders_;
    std::vector<Collider*> overlapScratch_;
};

}  // namespace engine

/*
 * Passes static calls on to the one default PhysicsScene, which holds the settings and the world,
 * so no state lives here. The first call that needs the scene creates it and hooks its fixed step
 * into the main loop. Single queries update the world themselves before searching.
 */
#include "engine/physics/Physics.h"

#include <stdexcept>
#include <string>

#include "engine/physics/BulletHeap.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/RaycastCommand.h"

namespace engine {

PhysicsScene& Physics::defaultPhysicsScene() {
    return PhysicsScene::Default();
}

Vector3 Physics::gravity() {
    return PhysicsScene::Default().gravity();
}
void Physics::SetGravity(const Vector3& gravity) {
    PhysicsScene::Default().SetGravity(gravity);
}
bool Physics::autoSyncTransforms() {
    return PhysicsScene::Default().autoSyncTransforms();
}
void Physics::SetAutoSyncTransforms(bool on) {
    PhysicsScene::Default().SetAutoSyncTransforms(on);
}
// Moves poses only; changed shapes and masses are rebuilt at the next query or step.
void Physics::SyncTransforms() {
    PhysicsScene::Default().SyncTransforms();
}
bool Physics::queriesHitTriggers() {
    return PhysicsScene::Default().queriesHitTriggers();
}
void Physics::SetQueriesHitTriggers(bool on) {
    PhysicsScene::Default().SetQueriesHitTriggers(on);
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    PhysicsScene::Default().layerMatrix().SetIgnore(layer1, layer2, ignore);
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    return PhysicsScene::Default().layerMatrix().Ignores(layer1, layer2);
}

void Physics::ReserveMemory(std::size_t bytes) {
    bullet::ReserveHeap(bytes);
}

// Zero, negative or NaN steps do nothing, and a call from a contact callback is logged and
// ignored.
void Physics::Simulate(float step) {
    PhysicsScene::Default().Simulate(step);
}

// The direction need not be unit length: (0, 0, 5) is divided by 5. Near-zero directions clear the
// hit and return false.
bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      int layerMask, QueryTriggerInteraction triggers) {
    return PhysicsScene::Default().Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

void Physics::Raycasts(std::span<const RaycastCommand> commands, std::span<RaycastHit> results,
                       QueryTriggerInteraction triggers) {
    if (results.size() < commands.size()) {
        throw std::invalid_argument("Physics.Raycasts: results hold " + std::to_string(results.size()) + " hits for " +
                                    std::to_string(commands.size()) + " commands");
    }
    PhysicsScene& scene = PhysicsScene::Default();
    // RaycastBatch never syncs, so this must come first; once serves the whole batch.
    scene.PrepareQueries();
    scene.RaycastBatch(commands, results, scene.HitsTriggers(triggers));
}

// Sorted before being cut: with five overlaps and room for three, the three lowest ids are kept.
int Physics::OverlapBoxNonAlloc(const Vector3& center, const Vector3& halfExtents, std::span<Collider*> results,
                                const Quaternion& orientation, int layerMask, QueryTriggerInteraction triggers) {
    return PhysicsScene::Default().OverlapBox(center, halfExtents, results, orientation, layerMask, triggers);
}

}  // namespace engine

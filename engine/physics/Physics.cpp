#include "engine/physics/Physics.h"

#include "engine/physics/PhysicsScene.h"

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

void Physics::Simulate(float step) {
    PhysicsScene::Default().Simulate(step);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      int layerMask, QueryTriggerInteraction triggers) {
    return PhysicsScene::Default().Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

int Physics::OverlapBoxNonAlloc(const Vector3& center, const Vector3& halfExtents, std::span<Collider*> results,
                                const Quaternion& orientation, int layerMask, QueryTriggerInteraction triggers) {
    return PhysicsScene::Default().OverlapBox(center, halfExtents, results, orientation, layerMask, triggers);
}

}  // namespace engine

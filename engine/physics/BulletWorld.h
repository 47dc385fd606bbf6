#pragma once

// The Bullet objects behind the physics scene. Engine-internal: only engine/physics includes this.

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <vector>

#include "engine/physics/LayerCollisionMatrix.h"
#include "engine/physics/QueryIndex.h"

namespace engine {
class Collider;
class Rigidbody;
}  // namespace engine

namespace engine::bullet {

// What a Bullet collision object stands for, kept in its user index and user pointer.
constexpr int kColliderObject = 1;  // a collider's own object (static or trigger): pointer is the Collider
constexpr int kBodyObject = 2;      // a body: pointer is the Rigidbody; compound children point at their Collider

Collider* ColliderOfObject(const btCollisionObject* object);  // nullptr for body objects
Rigidbody* BodyOfObject(const btCollisionObject* object);     // for a trigger on a body: that body
// The collider behind one part of an object: the compound child `childIndex` of a body, or the
// object's own collider. nullptr when the index is out of range.
Collider* ColliderOfPart(const btCollisionObject* object, int childIndex);
// Layer bits of every collider the object carries.
std::uint32_t LayerBitsOf(const btCollisionObject* object);

// Decides which object pairs are considered: at least one side on a body, never two parts of the
// same body, two solids only with a dynamic side, and the layer matrix.
bool ShouldPair(const btCollisionObject* a, const btCollisionObject* b, const LayerCollisionMatrix& matrix);

class World {
public:
    explicit World(const LayerCollisionMatrix& matrix);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    btDiscreteDynamicsWorld& dynamics() { return dynamics_; }
    const btDbvtBroadphase& broadphase() const { return broadphase_; }
    QueryIndex& queries() { return queries_; }
    const QueryIndex& queries() const { return queries_; }
    btCollisionDispatcher& dispatcher() { return dispatcher_; }

private:
    struct Dispatcher : btCollisionDispatcher {
        Dispatcher(btCollisionConfiguration* configuration, const LayerCollisionMatrix& m)
            : btCollisionDispatcher(configuration), matrix(m) {}
        bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
            return btCollisionDispatcher::needsCollision(a, b) && ShouldPair(a, b, matrix);
        }
        const LayerCollisionMatrix& matrix;
    };
    struct PairFilter : btOverlapFilterCallback {
        explicit PairFilter(const LayerCollisionMatrix& m) : matrix(m) {}
        bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
            return ShouldPair(static_cast<const btCollisionObject*>(a->m_clientObject),
                              static_cast<const btCollisionObject*>(b->m_clientObject), matrix);
        }
        const LayerCollisionMatrix& matrix;
    };

    // Tells the query index about every object joining or leaving the world, and keeps the objects
    // that can be awake (bodies and the triggers riding on them) in world order: Bullet's own box
    // refresh looks at every object, the level's hundreds of static ones too, twice a step.
    struct Dynamics : btDiscreteDynamicsWorld {
        Dynamics(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                 btCollisionConfiguration* configuration, QueryIndex& index)
            : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, configuration), queries(index) {}
        void addCollisionObject(btCollisionObject* object, int group, int mask) override;
        void removeCollisionObject(btCollisionObject* object) override;
        void addRigidBody(btRigidBody* body) override;
        void addRigidBody(btRigidBody* body, int group, int mask) override;
        void removeRigidBody(btRigidBody* body) override;
        // The same boxes refreshed in the same order as Bullet's, without the walk over static ones.
        void updateAabbs() override;

        QueryIndex& queries;
        std::vector<btCollisionObject*> movers;
        bool moversInOrder = true;  // removals reorder the world's array
    };

    QueryIndex queries_;
    btDefaultCollisionConfiguration configuration_;
    Dispatcher dispatcher_;
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    Dynamics dynamics_;
    PairFilter filter_;
};

}  // namespace engine::bullet

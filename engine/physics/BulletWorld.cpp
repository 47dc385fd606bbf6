/*
 * Maps Bullet objects back to colliders and bodies, decides which pairs may interact, and keeps
 * the query index and the list of movers in step with the world. The user index of an object tells
 * how to read its user pointer, so it must be set before the object is added. Adding and removing
 * update the movers list, which updateAabbs then walks in place of the whole world.
 */
#include "engine/physics/BulletWorld.h"

#include <algorithm>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine::bullet {

Collider* ColliderOfObject(const btCollisionObject* object) {
    return object->getUserIndex() == kColliderObject ? static_cast<Collider*>(object->getUserPointer()) : nullptr;
}

Rigidbody* BodyOfObject(const btCollisionObject* object) {
    if (object->getUserIndex() == kBodyObject) {
        return static_cast<Rigidbody*>(object->getUserPointer());
    }
    // A collider's own object may still ride on a body, as a trigger does; for a static collider
    // the result is nullptr.
    const Collider* collider = ColliderOfObject(object);
    return collider ? collider->attachedRigidbody() : nullptr;
}

Collider* ColliderOfPart(const btCollisionObject* object, int childIndex) {
    if (object->getUserIndex() != kBodyObject) {
        return ColliderOfObject(object);
    }
    const auto* compound = static_cast<const btCompoundShape*>(object->getCollisionShape());
    // The index comes from a query or contact and need not name a child, so it is checked before
    // Bullet's unchecked access.
    if (childIndex < 0 || childIndex >= compound->getNumChildShapes()) {
        return nullptr;
    }
    return static_cast<Collider*>(compound->getChildShape(childIndex)->getUserPointer());
}

std::uint32_t LayerBitsOf(const btCollisionObject* object) {
    if (object->getUserIndex() != kBodyObject) {
        const Collider* collider = ColliderOfObject(object);
        return collider ? 1u << collider->layer() : 0u;
    }
    const auto* compound = static_cast<const btCompoundShape*>(object->getCollisionShape());
    std::uint32_t bits = 0;
    for (int i = 0; i < compound->getNumChildShapes(); ++i) {
        // Children on layers 0 and 3 give 1 | 8 = 9. The shift requires a layer within 0..31.
        bits |= 1u << static_cast<const Collider*>(compound->getChildShape(i)->getUserPointer())->layer();
    }
    return bits;
}

bool ShouldPair(const btCollisionObject* a, const btCollisionObject* b, const LayerCollisionMatrix& matrix) {
    const Rigidbody* bodyA = BodyOfObject(a);
    const Rigidbody* bodyB = BodyOfObject(b);
    // Equal pointers cover two parts of one body, such as the body and a trigger riding on it.
    if ((!bodyA && !bodyB) || bodyA == bodyB) {
        return false;
    }
    const bool triggerA = a->getUserIndex() == kColliderObject && ColliderOfObject(a)->isTrigger();
    const bool triggerB = b->getUserIndex() == kColliderObject && ColliderOfObject(b)->isTrigger();
    // Two solids that are each static or kinematic cannot push one another, so the pair is
    // dropped. With a trigger involved the pair goes on to the layer test, so a kinematic body can
    // still meet a static trigger.
    if (!triggerA && !triggerB) {
        const bool dynamicA = bodyA && !bodyA->isKinematic();
        const bool dynamicB = bodyB && !bodyB->isKinematic();
        if (!dynamicA && !dynamicB) {
            return false;
        }
    }
    return matrix.AnyCollide(LayerBitsOf(a), LayerBitsOf(b));
}

// The link to a body is read at this moment, so a trigger must be attached to its body before it
// is added if it is to count as a mover.
void World::Dynamics::addCollisionObject(btCollisionObject* object, int group, int mask) {
    btDiscreteDynamicsWorld::addCollisionObject(object, group, mask);
    queries.ObjectAdded(object);
    // Static colliders are asleep for good; a body or a trigger on one may wake.
    if (BodyOfObject(object) && std::find(movers.begin(), movers.end(), object) == movers.end()) {
        movers.push_back(object);  // joins at the end of the world's array too
    }
}

void World::Dynamics::removeCollisionObject(btCollisionObject* object) {
    queries.ObjectRemoved(object);
    std::erase(movers, object);
    // Bullet fills the freed slot with the last object, which can change the relative order of the
    // remaining movers.
    moversInOrder = false;
    btDiscreteDynamicsWorld::removeCollisionObject(object);
}

void World::Dynamics::addRigidBody(btRigidBody* body) {
    // Bullet passes the body on to the virtual addCollisionObject, and that is where it enters the
    // movers list.
    btDiscreteDynamicsWorld::addRigidBody(body);
    queries.ObjectAdded(body);
}

void World::Dynamics::addRigidBody(btRigidBody* body, int group, int mask) {
    btDiscreteDynamicsWorld::addRigidBody(body, group, mask);
    queries.ObjectAdded(body);
}

void World::Dynamics::removeRigidBody(btRigidBody* body) {
    queries.ObjectRemoved(body);
    // Repeated here because Bullet's removeRigidBody does not go through the overridden
    // removeCollisionObject.
    std::erase(movers, static_cast<btCollisionObject*>(body));
    moversInOrder = false;
    btDiscreteDynamicsWorld::removeRigidBody(body);
}

void World::Dynamics::updateAabbs() {
    if (getForceUpdateAllAabbs()) {
        btDiscreteDynamicsWorld::updateAabbs();
        return;
    }
    // Sorting waits until the next refresh, so a run of removals costs one sort.
    if (!moversInOrder) {
        std::sort(movers.begin(), movers.end(), [](const btCollisionObject* a, const btCollisionObject* b) {
            return a->getWorldArrayIndex() < b->getWorldArrayIndex();
        });
        moversInOrder = true;
    }
    for (btCollisionObject* object : movers) {
        // Sleeping objects keep their last box.
        if (object->isActive()) {
            updateSingleAabb(object);
        }
    }
}

// The dispatcher and the filter keep references to the matrix, so it must outlive this world.
World::World(const LayerCollisionMatrix& matrix)
    : dispatcher_(&configuration_, matrix),
      dynamics_(&dispatcher_, &broadphase_, &solver_, &configuration_, queries_),
      filter_(matrix) {
    broadphase_.getOverlappingPairCache()->setOverlapFilterCallback(&filter_);
    // Static objects never move on their own; moved ones are refreshed explicitly.
    dynamics_.setForceUpdateAllAabbs(false);
}

World::~World() {
    // Objects belong to their components, which have already left; drop any stragglers' proxies.
    for (int i = dynamics_.getNumCollisionObjects() - 1; i >= 0; --i) {
        // Going backwards removes the last slot each time, so no object is moved into a slot
        // already passed.
        dynamics_.removeCollisionObject(dynamics_.getCollisionObjectArray()[i]);
    }
}

}  // namespace engine::bullet

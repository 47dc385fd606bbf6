#include "engine/physics/PhysicsScene.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/GlobalState.h"
#include "engine/core/MainLoop.h"
#include "engine/core/Time.h"
#include "engine/physics/BulletHeap.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ColliderGeometry.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/RaycastCommand.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/ShapeQueries.h"
#include "engine/scene/GameObject.h"

namespace engine {

using bullet::FromBt;
using bullet::MakeTransform;
using bullet::ToBt;

namespace {

constexpr Vector3 kDefaultGravity{0.0f, -9.81f, 0.0f};
// Rays longer than this are cut: farther hits would lose all float precision anyway.
constexpr float kMaxRayDistance = 1e6f;
// A body whose speed stays below these (m/s, rad/s) for two seconds falls asleep.
constexpr float kSleepLinearSpeed = 0.1f;
constexpr float kSleepAngularSpeed = 0.1f;
// The usual engine default surface: friction 0.6, no bounce.
constexpr float kDefaultFriction = 0.6f;
// Colliders one box query may meet before the results are cut to the caller's room.
constexpr std::size_t kOverlapRoom = 256;
// Spare room for the physics library made with each new world.
constexpr std::size_t kWorldHeapBytes = std::size_t{1} << 20;
// Tolerances under which a compound part is taken as not moved relative to its body (float noise of
// recomputing the relative pose after the body moved).
constexpr float kPartPositionTolerance = 1e-4f;
// Compared with the largest difference of a single quaternion component, not with an angle. A turn
// of 2e-4 rad about x away from identity changes x by about 1e-4, so it lies right at the limit.
constexpr float kPartRotationTolerance = 1e-4f;

// Null until Default() is first called, so a global reset before that finds nothing to do and
// creates no world.
PhysicsScene* instance = nullptr;

// Resets the scene in place instead of replacing it, so references handed out by Default() stay
// valid and the main loop hook stays registered once.
GlobalResetRegistrar resetPhysics(ResetOrder::Engine, [] {
    if (instance) {
        instance->Reset();
    }
});

// No tolerance is needed: the synced poses compared here are values the transform itself returned
// earlier, so an unmoved one matches exactly, while even a tiny real move is passed on to Bullet.
bool SameExactly(const Vector3& a, const Vector3& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}
bool SameExactly(const Quaternion& a, const Quaternion& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

// q and -q are the same rotation, so q0 is flipped to q's side first. For q = (0, 0, 0, 1) and q0
// = (0, 0, 0, -1) the dot product is -1, sign becomes -1 and dq is 0, where a plain difference
// would give 2.
bool NearlySamePart(const Vector3& p, const Quaternion& q, const Vector3& p0, const Quaternion& q0) {
    const float sign = Quaternion::Dot(q, q0) < 0 ? -1.0f : 1.0f;
    const float dq = Mathf::Max(Mathf::Max(Mathf::Abs(q.x - sign * q0.x), Mathf::Abs(q.y - sign * q0.y)),
                                Mathf::Max(Mathf::Abs(q.z - sign * q0.z), Mathf::Abs(q.w - sign * q0.w)));
    return (p - p0).magnitude() <= kPartPositionTolerance && dq <= kPartRotationTolerance;
}

// Whether the object and all its ancestors are active and not being destroyed. Unlike
// activeInHierarchy this is already right for children while an activation change walks down.
bool EffectivelyActive(const GameObject* object) {
    for (const Transform* t = object->transform(); t; t = t->parent()) {
        const GameObject* o = t->gameObject();
        if (!o->activeSelf() || o->isDestroyed()) {
            return false;
        }
    }
    return true;
}

// The flag belongs to the transform, so a body and several colliders on one object share it.
// Whoever clears it hides the change from those that have not looked yet, which is why the sync
// methods are careful about their order.
void ClearChanged(Transform* t) {
    t->SetHasChanged(false);
}

}  // namespace

// The first call builds the scene and hooks its fixed step into the main loop. The static's
// initialiser runs once, so there is a single hook however often this is called.
PhysicsScene& PhysicsScene::Default() {
    // Never freed: components destroyed at process exit may still leave the world.
    static PhysicsScene* scene = [] {
        instance = new PhysicsScene();
        MainLoop::AddHook(LoopStage::PhysicsStep, 0, [] { PhysicsScene::Default().Simulate(Time::fixedDeltaTime()); });
        return instance;
    }();
    return *scene;
}

PhysicsScene::PhysicsScene() : contacts_(std::make_unique<ContactTracker>()), gravity_(kDefaultGravity) {
    // Box queries in races fill this without growing it.
    overlapScratch_.reserve(kOverlapRoom);
    // It trades places with the transforms' change queue, which keeps room for a race's moving parts.
    changedScratch_.reserve(Transform::PhysicsChangeQueue().capacity());
    CreateWorld();
}

PhysicsScene::~PhysicsScene() = default;

void PhysicsScene::CreateWorld() {
    // Room for what a level adds to the world, cut before its first body.
    bullet::ReserveHeap(kWorldHeapBytes);
    world_ = std::make_unique<bullet::World>(layers_);
    world_->dynamics().setGravity(ToBt(gravity_));
    aabbsDirty_ = true;
}

void PhysicsScene::SetGravity(const Vector3& gravity) {
    gravity_ = gravity;
    world_->dynamics().setGravity(ToBt(gravity));  // bodies with useGravity off keep their zero gravity
    for (Rigidbody* body : bodies_) {
        if (!body->useGravity_) {
            body->body_->setGravity(btVector3(0, 0, 0));
        }
        body->Wake();
    }
}

// Everything must leave while world_ still exists, since removal calls into it. Colliders go
// first, so RemoveBody then finds no parts to hand to another body. Each loop ends because a
// listed collider or body has inWorld_ set, and its removal therefore erases it from the list.
void PhysicsScene::Reset() {
    while (!colliders_.empty()) {
        RemoveCollider(colliders_.back());
    }
    while (!bodies_.empty()) {
        RemoveBody(bodies_.back());
    }
    contacts_->Clear();
    layers_.Reset();
    gravity_ = kDefaultGravity;
    autoSyncTransforms_ = true;
    queriesHitTriggers_ = true;
    stepping_ = false;
    stepCount_ = 0;
    structureDirty_ = true;
    syncPending_ = true;
    overlapScratch_.clear();
    // A fresh world: results never depend on what earlier runs left in Bullet's caches.
    world_.reset();
    CreateWorld();
}

// --- Registration ----------------------------------------------------------------------------

Rigidbody* PhysicsScene::FindBody(const Collider* collider, const Rigidbody* excluded) const {
    // Starts at the collider's own object and takes the nearest body up the hierarchy. A body that
    // is not in the world is passed over and does not block one above it. Null means that the
    // collider is static.
    for (const Transform* t = collider->transform(); t; t = t->parent()) {
        Rigidbody* body = t->gameObject()->GetComponent<Rigidbody>();
        if (body && body != excluded && body->inWorld_) {
            return body;
        }
    }
    return nullptr;
}

// Attaches at once, unless a body above is about to enter the world. In that case the collider
// waits in colliders_ with attached_ false until AddBody's ReattachColliders or the next Flush
// picks it up. Adding a collider twice does nothing.
void PhysicsScene::AddCollider(Collider* collider) {
    if (collider->inWorld_) {
        return;
    }
    syncPending_ = true;
    collider->inWorld_ = true;
    colliders_.push_back(collider);
    collider->transform()->SetPhysicsWatched(true);
    // Makes the next sync look at every static collider once instead of relying on the change
    // queue alone.
    staticsDirty_ = true;
    // A body on the way (enabled, its OnEnable still to come in this activation walk) adopts the
    // collider itself; attaching it as static first would only be undone.
    for (const Transform* t = collider->transform(); t; t = t->parent()) {
        const Rigidbody* body = t->gameObject()->GetComponent<Rigidbody>();
        if (body && !body->inWorld_ && body->enabled() && EffectivelyActive(t->gameObject())) {
            structureDirty_ = true;  // in case it never comes: Flush attaches what is left
            return;
        }
        // A body already in the world is nearer than any pending one further up, so it owns the
        // collider and the search can stop.
        if (body && body->inWorld_) {
            break;
        }
    }
    AttachCollider(collider, FindBody(collider, nullptr));
}

// inWorld_ goes false before the contacts end, so a callback that removes the same collider again
// returns at once. The body is remembered first because DetachCollider clears body_.
void PhysicsScene::RemoveCollider(Collider* collider) {
    if (!collider->inWorld_) {
        return;
    }
    syncPending_ = true;
    collider->inWorld_ = false;
    std::erase(colliders_, collider);
    Rigidbody* body = collider->body_;
    DetachCollider(collider);
    collider->body_ = body;  // the exit callbacks still go to the body's object
    contacts_->RemoveCollider(collider);
    // If an exit callback added the collider again, body_ may already name its new owner and must
    // be kept.
    if (!collider->inWorld_) {
        collider->body_ = nullptr;
    }
}

// Only marks the collider. Flush detaches it, builds the new shape and attaches it again, so
// several changes before the next step or query cost one rebuild.
void PhysicsScene::ColliderShapeChanged(Collider* collider) {
    syncPending_ = true;
    collider->shapeDirty_ = true;
    structureDirty_ = true;
}

// The collider must not be attached here, as the old shape is destroyed while Bullet could still
// point to it. The scale is stored without signs, (-2, 1, 1) as (2, 1, 1), so later comparisons
// with builtScale_ must take the absolute value too. The shape may come out null, for example for
// an empty mesh.
void PhysicsScene::BuildShape(Collider* collider, bool forDynamicBody) {
    const Vector3 scale = geometry::Abs(collider->transform()->lossyScale());
    collider->shape_.reset();  // before the collider rebuilds what the old shape reads from
    collider->shape_ = collider->BuildShape(scale, forDynamicBody);
    collider->builtScale_ = scale;
    collider->builtForDynamicBody_ = forDynamicBody;
    collider->shapeDirty_ = false;
    if (collider->shape_) {
        // Solid parts of a body share one Bullet object whose user pointer is the Rigidbody, so
        // the shape's own pointer is what leads back to the collider.
        collider->shape_->setUserPointer(collider);
    }
}

// Expects a detached collider and gives it one of three forms. A solid on a body becomes a child
// of the body's compound, a trigger on a body gets its own kinematic object, and a collider
// without a body gets its own static object. DetachCollider tells the forms apart by object_ and
// body_, so the two must be changed together.
void PhysicsScene::AttachCollider(Collider* collider, Rigidbody* body) {
    const bool solidOnBody = body && !collider->isTrigger_;
    const bool forDynamicBody = solidOnBody && !body->isKinematic_;
    // A shape is built for one use. A collider that was static and now joins a dynamic body has
    // builtForDynamicBody_ false while true is wanted, so it is rebuilt; a trigger on that body
    // keeps the value false.
    if (collider->shapeDirty_ || !collider->shape_ || collider->builtForDynamicBody_ != forDynamicBody) {
        BuildShape(collider, forDynamicBody);
    }
    collider->body_ = body;
    collider->attached_ = true;
    if (body) {
        WatchPart(collider->transform(), body);
    }
    aabbsDirty_ = true;
    // attached_ stays true even without a shape, so Flush does not try again each time. The next
    // shape change sets shapeDirty_ and gives the collider another chance.
    if (!collider->shape_) {
        return;  // nothing to collide with (an empty mesh)
    }
    if (solidOnBody) {
        body->solids_.push_back(collider);
        body->compound_->addChildShape(btTransform::getIdentity(), collider->shape_.get());  // placed by RebuildBody
        world_->queries().PartsChanged();
        body->massDirty_ = true;
        structureDirty_ = true;
        return;
    }
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(collider->shape_.get());
    // The index says what the user pointer is: a Collider here, a Rigidbody for the objects made
    // in AddBody. The two must be set as a pair.
    object->setUserIndex(bullet::kColliderObject);
    object->setUserPointer(collider);
    object->setFriction(kDefaultFriction);
    // Bullet still finds the contacts of a trigger, but nothing is pushed by them.
    int flags = collider->isTrigger_ ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
    if (body) {
        // A trigger riding on a body: moved with it after every step.
        object->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        // By default Bullet skips a pair in which neither object is active, and static colliders
        // are put to sleep below, so a trigger that could sleep would lose its contacts with them.
        object->setActivationState(DISABLE_DEACTIVATION);
        body->triggers_.push_back(collider);
    } else {
        // Static: asleep so that Bullet neither refreshes its box every step nor pairs it with sleepers.
        object->setCollisionFlags(flags | btCollisionObject::CF_STATIC_OBJECT);
        object->setActivationState(ISLAND_SLEEPING);
    }
    collider->object_ = std::move(object);
    // Placed before it is added, because Bullet computes the first box from the world transform at
    // that moment.
    PlaceColliderObject(collider);
    world_->dynamics().addCollisionObject(collider->object_.get(), btBroadphaseProxy::DefaultFilter,
                                          btBroadphaseProxy::AllFilter);
}

// Undoes whichever form AttachCollider chose. The shape is kept, so attaching again can reuse it
// if the kind of body has not changed. body_ is null afterwards; callers that still need the owner
// save it beforehand.
void PhysicsScene::DetachCollider(Collider* collider) {
    if (!collider->attached_) {
        return;
    }
    collider->attached_ = false;
    Rigidbody* body = collider->body_;
    if (body) {
        UnwatchPart(collider->transform());
    }
    if (collider->object_) {
        // The world holds a plain pointer to the object, so it must let go before the object is
        // destroyed.
        world_->dynamics().removeCollisionObject(collider->object_.get());
        collider->object_.reset();
        if (body) {
            std::erase(body->triggers_, collider);
        }
    } else if (body && collider->shape_) {
        body->compound_->removeChildShape(collider->shape_.get());
        world_->queries().PartsChanged();
        std::erase(body->solids_, collider);
        body->massDirty_ = true;
        structureDirty_ = true;
    }
    collider->body_ = nullptr;
    aabbsDirty_ = true;
}

// The synced pose is the transform's own, for later exact comparison, while Bullet gets the
// collider's centre and rotation, which can differ from it.
void PhysicsScene::PlaceColliderObject(Collider* collider) {
    Transform* t = collider->transform();
    collider->syncedPosition_ = t->position();
    collider->syncedRotation_ = t->rotation();
    collider->object_->setWorldTransform(MakeTransform(collider->WorldCenter(), collider->WorldRotation()));
    collider->object_->setInterpolationWorldTransform(collider->object_->getWorldTransform());
    // There is no broadphase handle until the object has been added to the world, and so no box to
    // update on the first placement.
    if (collider->object_->getBroadphaseHandle()) {
        if (!collider->body_) {
            world_->queries().StaticMoved();
        }
        world_->dynamics().updateSingleAabb(collider->object_.get());
    }
}

// The Bullet body is created on the first entry and kept when the component leaves, so later
// entries reuse it. The order matters: the pose is set before ConfigureBody adds the body, as
// Bullet computes the box then, and mass data follows in the next Flush once the colliders are
// known.
void PhysicsScene::AddBody(Rigidbody* body) {
    if (body->inWorld_) {
        return;
    }
    if (!body->body_) {
        body->compound_ = std::make_unique<btCompoundShape>(false);  // few parts: no tree needed
        btRigidBody::btRigidBodyConstructionInfo info(body->mass_, nullptr, body->compound_.get(),
                                                      ToBt(body->inertia_));
        info.m_friction = body->friction_;
        body->body_ = std::make_unique<btRigidBody>(info);
        body->body_->setUserIndex(bullet::kBodyObject);
        body->body_->setUserPointer(body);
        body->body_->setSleepingThresholds(kSleepLinearSpeed, kSleepAngularSpeed);
    }
    body->inWorld_ = true;
    bodies_.push_back(body);
    WatchPart(body->transform(), body);
    body->transform()->SetPhysicsWatched(true);
    syncPending_ = true;
    PlaceBody(body);
    ConfigureBody(body);
    // Gives back what RemoveBody saved, so a body that is disabled and enabled again goes on with
    // its old motion.
    body->body_->setLinearVelocity(ToBt(body->savedVelocity_));
    body->body_->setAngularVelocity(ToBt(body->savedAngularVelocity_));
    // Must come after ConfigureBody, which forces the body awake.
    if (body->sleeping_ && !body->isKinematic_) {
        body->body_->setActivationState(ISLAND_SLEEPING);
    }
    body->massDirty_ = true;
    structureDirty_ = true;
    // Collects the colliders on this object and below whose nearest body is now this one, whether
    // they were waiting, static or part of a body higher up.
    ReattachColliders(body, nullptr);
}

// Puts the Bullet body into the world with the flags of the component's current settings.
void PhysicsScene::ConfigureBody(Rigidbody* body) {
    // The body must be outside the Bullet world when this runs, since Bullet sorts a body by its
    // type when it is added. AddBody calls it before the body enters, and BodyTypeChanged removes
    // the body first.
    btRigidBody* rb = body->body_.get();
    constexpr int kTypeFlags = btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT;
    const int flags = rb->getCollisionFlags() & ~kTypeFlags;
    if (body->isKinematic_) {
        // Setting mass 0 makes Bullet raise its own static flag. The collision flags are therefore
        // written afterwards, from a copy with both type bits cleared, which leaves the body
        // kinematic only.
        rb->setMassProps(0, btVector3(0, 0, 0));
        rb->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        // Awake, and left to fall asleep once unmoved for a while: a sleeping kinematic body costs
        // the step nothing, and every placement wakes it.
        rb->forceActivationState(ACTIVE_TAG);
    } else {
        rb->setCollisionFlags(flags);
        rb->setMassProps(body->mass_, ToBt(body->inertia_));
        rb->forceActivationState(ACTIVE_TAG);
    }
    rb->updateInertiaTensor();
    // Set before the body is added, because Bullet hands the world's gravity to a dynamic body on
    // entry unless this flag is there.
    rb->setFlags(body->useGravity_ ? (rb->getFlags() & ~BT_DISABLE_WORLD_GRAVITY)
                                   : (rb->getFlags() | BT_DISABLE_WORLD_GRAVITY));
    body->ApplyConstraintFactors();
    world_->dynamics().addRigidBody(rb, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    rb->setGravity(body->useGravity_ ? ToBt(gravity_) : btVector3(0, 0, 0));
}

void PhysicsScene::ReattachColliders(Rigidbody* body, const Rigidbody* excluded) {
    // The list's room is kept between calls (a vehicle change makes several); a nested call takes
    // a new one.
    static std::vector<Collider*> kept;
    std::vector<Collider*> candidates;
    candidates.swap(kept);
    candidates.clear();
    body->gameObject()->GetComponentsInChildren<Collider>(candidates, true);
    for (Collider* c : candidates) {
        if (!c->inWorld_ || !EffectivelyActive(c->gameObject())) {
            continue;
        }
        Rigidbody* owner = FindBody(c, excluded);
        if (c->attached_ && c->body_ == owner) {
            continue;
        }
        DetachCollider(c);
        AttachCollider(c, owner);
    }
    kept.swap(candidates);
}

void PhysicsScene::RemoveBody(Rigidbody* body) {
    if (!body->inWorld_) {
        return;
    }
    syncPending_ = true;
    btRigidBody* rb = body->body_.get();
    body->savedVelocity_ = FromBt(rb->getLinearVelocity());
    body->savedAngularVelocity_ = FromBt(rb->getAngularVelocity());
    body->sleeping_ = body->IsSleeping();
    body->inWorld_ = false;
    std::erase(bodies_, body);
    UnwatchPart(body->transform());
    // The body's colliders end their contacts (callbacks still reach the body's object), then the
    // ones that stay in the world find a new home.
    PooledVector<Collider*> parts(body->solids_.begin(), body->solids_.end());
    parts.insert(parts.end(), body->triggers_.begin(), body->triggers_.end());
    for (Collider* c : parts) {
        DetachCollider(c);
        c->body_ = body;
        contacts_->RemoveCollider(c);
        c->body_ = nullptr;
    }
    world_->dynamics().removeRigidBody(rb);
    for (Collider* c : parts) {
        if (c->inWorld_ && !c->attached_ && EffectivelyActive(c->gameObject())) {
            AttachCollider(c, FindBody(c, body));
        }
    }
    aabbsDirty_ = true;
}

// SyncBody uses this as well when a child part has moved, since the part's place affects the
// centre of mass and the inertia.
void PhysicsScene::BodyMassChanged(Rigidbody* body) {
    syncPending_ = true;
    body->massDirty_ = true;
    structureDirty_ = true;
}

// Bullet cannot change a body's type in place, so the body is taken out and added again. Only a
// dynamic body gets its velocities back. The solid parts are handled by Flush, which sees that
// builtForDynamicBody_ no longer matches and rebuilds their shapes.
void PhysicsScene::BodyTypeChanged(Rigidbody* body) {
    syncPending_ = true;
    const btVector3 velocity = body->body_->getLinearVelocity();
    const btVector3 angular = body->body_->getAngularVelocity();
    world_->dynamics().removeRigidBody(body->body_.get());
    ConfigureBody(body);
    if (!body->isKinematic_) {
        body->body_->setLinearVelocity(velocity);
        body->body_->setAngularVelocity(angular);
    }
    body->massDirty_ = true;
    structureDirty_ = true;
}

void PhysicsScene::BodyPoseChanged(Rigidbody* body) {
    // Placed at once; parts on child transforms were queued by the move and the walk checks them.
    PlaceBody(body);
    FollowTriggers(body);
}

// Bullet's body origin is the centre of mass, not the transform's position. With position (1, 0,
// 0), a turn of 90 degrees about z and a centre of (0, 0.5, 0), the rotated centre is (-0.5, 0, 0)
// and Bullet gets (0.5, 0, 0). PostStep does the reverse.
void PhysicsScene::PlaceBody(Rigidbody* body) {
    Transform* t = body->transform();
    const Vector3 position = t->position();
    const Quaternion rotation = t->rotation();
    body->syncedPosition_ = position;
    body->syncedRotation_ = rotation;
    const btTransform pose = MakeTransform(position + rotation * body->centerOfMass_, rotation);
    btRigidBody* rb = body->body_.get();
    rb->setWorldTransform(pose);
    rb->setInterpolationWorldTransform(pose);
    if (body->isKinematic_) {
        // Bullet ignores a plain activate on a kinematic body, so it has to be forced.
        rb->activate(true);  // woken: it may push what rests on it
    }
    if (rb->getBroadphaseHandle()) {
        world_->dynamics().updateSingleAabb(rb);
    }
    ClearChanged(t);
}

// Triggers are Bullet objects of their own and not children of the compound, so they do not move
// with the body by themselves.
void PhysicsScene::FollowTriggers(Rigidbody* body) {
    for (Collider* c : body->triggers_) {
        PlaceColliderObject(c);
        ClearChanged(c->transform());
    }
}

// --- Keeping Bullet in step with the components ----------------------------------------------

void PhysicsScene::Flush() {
    if (!structureDirty_) {
        return;
    }
    // Cleared here and again at the end: attaching and detaching below raise the flag once more,
    // but the mass rebuild in this same call already does the work they ask for.
    structureDirty_ = false;
    for (std::size_t i = 0; i < colliders_.size(); ++i) {
        Collider* c = colliders_[i];
        if (!c->attached_) {
            AttachCollider(c, FindBody(c, nullptr));
            continue;
        }
        // Must stay the same condition as in AttachCollider; if the two differed, the collider
        // would be rebuilt on each Flush.
        const bool forDynamicBody = c->body_ && !c->isTrigger_ && !c->body_->isKinematic_;
        if (c->shapeDirty_ || (c->shape_ && c->builtForDynamicBody_ != forDynamicBody)) {
            Rigidbody* body = c->body_;
            // Detached first, because the rebuild destroys the old shape, which Bullet still uses
            // until then.
            DetachCollider(c);
            c->shapeDirty_ = true;
            AttachCollider(c, body);
        }
    }
    // Comes after all attachments have settled, so a body that gained or lost several parts is
    // rebuilt once.
    for (Rigidbody* body : bodies_) {
        if (body->massDirty_) {
            RebuildBody(body);
        }
    }
    structureDirty_ = false;
}

// Places the compound's parts, computes the centre of mass and inertia from the parts' volumes
// (uniform density) unless the centre was set, and re-places the body.
void PhysicsScene::RebuildBody(Rigidbody* body) {
    body->massDirty_ = false;
    Transform* t = body->transform();
    const Vector3 position = t->position();
    const Quaternion inverse = Quaternion::Inverse(t->rotation());
    const std::size_t n = body->solids_.size();
    // Kept between rebuilds: a body is rebuilt in race frames (a part joins or leaves it).
    std::vector<float>& volumes = volumesScratch_;
    volumes.assign(n, 0.0f);
    float totalVolume = 0;
    Vector3 weighted;
    for (std::size_t i = 0; i < n; ++i) {
        Collider* c = body->solids_[i];
        c->syncedPosition_ = inverse * (c->WorldCenter() - position);
        c->syncedRotation_ = (inverse * c->WorldRotation()).normalized();
        volumes[i] = Mathf::Max(c->Volume(c->builtScale_), 0.0f);
        totalVolume += volumes[i];
        weighted += c->syncedPosition_ * volumes[i];
    }
    if (!body->customCenterOfMass_) {
        body->centerOfMass_ = totalVolume > 0 ? weighted / totalVolume : Vector3::zero();
    }
    const btVector3 com = ToBt(body->centerOfMass_);
    btCompoundShape* compound = body->compound_.get();
    while (compound->getNumChildShapes() > 0) {
        compound->removeChildShapeByIndex(compound->getNumChildShapes() - 1);
    }
    btMatrix3x3 inertia(0, 0, 0, 0, 0, 0, 0, 0, 0);
    for (std::size_t i = 0; i < n; ++i) {
        Collider* c = body->solids_[i];
        const btTransform part(ToBt(c->syncedRotation_), ToBt(c->syncedPosition_) - com);
        compound->addChildShape(part, c->shape_.get());
        if (totalVolume <= 0) {
            continue;
        }
        // Part inertia turned into the body frame, moved to the centre of mass (parallel axes).
        const btScalar m = body->mass_ * volumes[i] / totalVolume;
        btVector3 local;
        c->shape_->calculateLocalInertia(m, local);
        const btMatrix3x3& r = part.getBasis();
        inertia += r.scaled(local) * r.transpose();
        const btVector3& d = part.getOrigin();
        const btScalar d2 = d.length2();
        inertia += btMatrix3x3(m * (d2 - d.x() * d.x()), -m * d.x() * d.y(), -m * d.x() * d.z(), -m * d.y() * d.x(),
                               m * (d2 - d.y() * d.y()), -m * d.y() * d.z(), -m * d.z() * d.x(), -m * d.z() * d.y(),
                               m * (d2 - d.z() * d.z()));
    }
    compound->recalculateLocalAabb();
    const float minimum = 1e-6f;
    body->inertia_ = totalVolume > 0 ? Vector3(Mathf::Max(static_cast<float>(inertia[0][0]), minimum),
                                               Mathf::Max(static_cast<float>(inertia[1][1]), minimum),
                                               Mathf::Max(static_cast<float>(inertia[2][2]), minimum))
                                     : Vector3::one();
    btRigidBody* rb = body->body_.get();
    if (!body->isKinematic_) {
        rb->setMassProps(body->mass_, ToBt(body->inertia_));
        rb->updateInertiaTensor();
    }
    PlaceBody(body);
}

void PhysicsScene::SyncTransforms() {
    // Every transform a body or collider sits on is watched, and the last walk left all their change
    // flags clear: with nothing queued since and nothing joined, this walk would find nothing.
    std::vector<Transform*>& queued = Transform::PhysicsChangeQueue();
    if (!staticsDirty_ && !syncPending_ &&
        std::none_of(queued.begin(), queued.end(), [](const Transform* t) { return t->hasChanged(); })) {
        // Moved and already placed (the step's own moves): nothing to walk for.
        for (Transform* t : queued) {
            t->ClearPhysicsQueued();
        }
        queued.clear();
        return;
    }
    if (syncPending_) {
        // Cleared before the loop, because SyncBody can set it again through ColliderShapeChanged
        // or BodyMassChanged, and that request must last until the next walk.
        syncPending_ = false;
        for (Rigidbody* body : bodies_) {
            SyncBody(body);
        }
    } else {
        SyncMovedBodies(queued);
    }
    // Level content holds thousands of static colliders and queries come dozens of times a step:
    // only the transforms that changed since the last walk are visited, unless colliders joined.
    std::vector<Transform*>& changed = Transform::PhysicsChangeQueue();
    // The mark must go along with the queue entry, so that a later change can queue the transform
    // again.
    for (Transform* t : changed) {
        t->ClearPhysicsQueued();
    }
    if (staticsDirty_) {
        // The full walk below covers every static collider and the bodies are already done, so the
        // queue is not needed.
        changed.clear();
        for (Collider* c : colliders_) {
            if (c->object_ && !c->body_) {
                SyncStaticCollider(c);
            }
        }
        staticsDirty_ = false;
        return;
    }
    // The entries are walked in a separate list, so a transform queued meanwhile lands in the live
    // queue for the next walk. Swapping also lets both vectors keep their memory.
    changedScratch_.swap(changed);
    changed.clear();
    for (Transform* t : changedScratch_) {
        if (!t->hasChanged()) {
            continue;
        }
        for (const auto& component : t->gameObject()->components()) {
            auto* c = dynamic_cast<Collider*>(component.get());
            if (c && c->inWorld_ && c->object_ && !c->body_) {
                t->SetHasChanged(true);  // each collider of the object looks at the change
                SyncStaticCollider(c);
            }
        }
    }
    changedScratch_.clear();
}

// The latest body wins: a body added on a part's own object takes the part over.
void PhysicsScene::WatchPart(Transform* t, Rigidbody* body) {
    BodyPart& part = bodyParts_.try_emplace(t, BodyPart{body, 0}).first->second;
    part.body = body;
    ++part.count;
    t->SetPhysicsPart(&part);  // the map's nodes stay where they are until erased
}

void PhysicsScene::UnwatchPart(Transform* t) {
    const auto it = bodyParts_.find(t);
    if (it != bodyParts_.end() && --it->second.count <= 0) {
        bodyParts_.erase(it);
        t->SetPhysicsPart(nullptr);
    }
}

// Only the bodies a changed transform belongs to: for any other the walk would find nothing. They go
// in the world's order all the same, as placing a body can find new pairs.
void PhysicsScene::SyncMovedBodies(const std::vector<Transform*>& changed) {
    bool any = false;
    for (const Transform* t : changed) {
        if (!t->hasChanged()) {
            continue;
        }
        if (const auto* part = static_cast<const BodyPart*>(t->physicsPart())) {
            part->body->syncQueued_ = true;
            any = true;
        }
    }
    if (!any) {
        return;
    }
    for (Rigidbody* body : bodies_) {
        if (body->syncQueued_) {
            body->syncQueued_ = false;
            SyncBody(body);
        }
    }
}

// Handles the solids, then the body's pose, then its triggers. Shape and mass changes are only
// marked here, for the Flush that follows.
void PhysicsScene::SyncBody(Rigidbody* body) {
    Transform* t = body->transform();
    // Parts first: the body's own transform flag is cleared below.
    for (Collider* c : body->solids_) {
        Transform* ct = c->transform();
        if (!ct->hasChanged()) {
            continue;
        }
        if (!SameExactly(geometry::Abs(ct->lossyScale()), c->builtScale_)) {
            ColliderShapeChanged(c);
        }
        // A solid on the body's own object cannot move against the body through its transform, so
        // only its scale mattered. For a child the pose relative to the body counts: if both moved
        // 5 along x, p is the same as before and no mass rebuild is needed.
        if (ct != t) {
            const Quaternion inverse = Quaternion::Inverse(t->rotation());
            const Vector3 p = inverse * (c->WorldCenter() - t->position());
            const Quaternion q = (inverse * c->WorldRotation()).normalized();
            if (!NearlySamePart(p, q, c->syncedPosition_, c->syncedRotation_)) {
                BodyMassChanged(body);
            }
            ClearChanged(ct);
        }
    }
    bool moved = false;
    if (t->hasChanged()) {
        // The flag also goes up for changes other than a move, such as scale, so the pose is
        // compared before Bullet is touched.
        moved =
            !SameExactly(t->position(), body->syncedPosition_) || !SameExactly(t->rotation(), body->syncedRotation_);
        if (moved) {
            PlaceBody(body);
        }
        ClearChanged(t);
    }
    for (Collider* c : body->triggers_) {
        Transform* ct = c->transform();
        if (ct->hasChanged() && !SameExactly(geometry::Abs(ct->lossyScale()), c->builtScale_)) {
            ColliderShapeChanged(c);
        }
        // A move of the body has to be carried over to each trigger, even one whose own transform
        // shows no change.
        if (moved || ct->hasChanged()) {
            PlaceColliderObject(c);
            ClearChanged(ct);
        }
    }
}

void PhysicsScene::SyncStaticCollider(Collider* collider) {
    Transform* t = collider->transform();
    if (!t->hasChanged()) {
        return;
    }
    ClearChanged(t);
    if (!SameExactly(geometry::Abs(t->lossyScale()), collider->builtScale_)) {
        ColliderShapeChanged(collider);
        // No placement is needed, because the Flush that rebuilds the shape attaches the collider
        // again and places it then.
        return;
    }
    if (!SameExactly(t->position(), collider->syncedPosition_) ||
        !SameExactly(t->rotation(), collider->syncedRotation_)) {
        PlaceColliderObject(collider);
    }
}

// --- The step --------------------------------------------------------------------------------

void PhysicsScene::PreStep(Rigidbody* body, float dt) {
    btRigidBody* rb = body->body_.get();
    body->activeBeforeStep_ = rb->isActive();
    const bool hasTarget = body->hasMoveTarget_ || body->hasRotateTarget_;
    if (hasTarget) {
        // A move without a turn keeps the current rotation, and a turn without a move keeps the
        // current position.
        const Quaternion rotation = body->hasRotateTarget_ ? body->rotateTarget_ : body->rotation();
        const Vector3 position = body->hasMoveTarget_ ? body->moveTarget_ : body->position();
        const btTransform pose = MakeTransform(position + rotation * body->centerOfMass_, rotation);
        rb->setWorldTransform(pose);
        // A kinematic body keeps its old interpolation pose, and Bullet derives its velocity from
        // the distance between the two: 0.1 m in a step of 0.02 s gives 5 m/s, with which it
        // pushes what it meets.
        if (!body->isKinematic_) {
            rb->setInterpolationWorldTransform(pose);  // a dynamic body is placed, not swept
        }
        rb->activate(true);  // forced: a kinematic body too sleeps while it is not moved
        body->kinematicMoved_ = body->isKinematic_;
        body->hasMoveTarget_ = body->hasRotateTarget_ = false;
    }
    if (body->isKinematic_) {
        // Pushes do not act on a kinematic body and are dropped, so they cannot add up and strike
        // when it becomes dynamic.
        body->force_ = body->torque_ = body->angularAcceleration_ = Vector3::zero();
        body->deltaVelocity_ = body->angularImpulse_ = body->deltaAngularVelocity_ = Vector3::zero();
        body->preStepVelocity_ = FromBt(rb->getLinearVelocity());
        return;
    }
    const bool pushed = body->force_.sqrMagnitude() > 0 || body->torque_.sqrMagnitude() > 0 ||
                        body->angularAcceleration_.sqrMagnitude() > 0 || body->deltaVelocity_.sqrMagnitude() > 0 ||
                        body->angularImpulse_.sqrMagnitude() > 0 || body->deltaAngularVelocity_.sqrMagnitude() > 0;
    if (pushed) {
        rb->activate();
        // Makes PostStep write the result back even if the body falls asleep again during this
        // step.
        body->activeBeforeStep_ = true;
    }
    if (rb->isActive()) {
        Vector3 v = FromBt(rb->getLinearVelocity()) + body->deltaVelocity_;
        const Vector3 fromImpulse = FromBt(rb->getInvInertiaTensorWorld() * ToBt(body->angularImpulse_));
        Vector3 w = FromBt(rb->getAngularVelocity()) + fromImpulse + body->deltaAngularVelocity_ +
                    body->angularAcceleration_ * dt;
        // Dividing keeps the factor positive for any drag of zero or more. Drag 1 at 0.02 s takes
        // a speed of 10 to about 9.8, and drag 100 takes it to a third, where 1 - drag * dt would
        // be -1 and turn the motion around.
        v *= 1.0f / (1.0f + body->drag_ * dt);
        w *= 1.0f / (1.0f + body->angularDrag_ * dt);
        rb->setLinearVelocity(ToBt(body->FreezeLinear(v)));
        rb->setAngularVelocity(ToBt(body->FreezeAngular(w)));
        if (body->force_.sqrMagnitude() > 0) {
            rb->applyCentralForce(ToBt(body->force_));
        }
        if (body->torque_.sqrMagnitude() > 0) {
            rb->applyTorque(ToBt(body->torque_));
        }
    }
    // Pushes count for a single step, so the sums start again from zero.
    body->force_ = body->torque_ = body->angularAcceleration_ = Vector3::zero();
    body->deltaVelocity_ = body->angularImpulse_ = body->deltaAngularVelocity_ = Vector3::zero();
    body->preStepVelocity_ = FromBt(rb->getLinearVelocity());
}

void PhysicsScene::PostStep(Rigidbody* body) {
    btRigidBody* rb = body->body_.get();
    if (body->isKinematic_) {
        // A kinematic body without a move target was not moved by the step, so its transform is
        // already right.
        if (!body->kinematicMoved_) {
            return;
        }
        body->kinematicMoved_ = false;
    } else {
        // Asleep before and after the step means that the pose did not change, and the transform
        // is left alone.
        if (!body->activeBeforeStep_ && !rb->isActive()) {
            return;
        }
        const btVector3 w = rb->getAngularVelocity();
        // Limits the speed but keeps the axis: with a limit of 7, a turn rate of (0, 30, 0)
        // becomes (0, 7, 0).
        if (w.length() > body->maxAngularVelocity_) {
            rb->setAngularVelocity(w.normalized() * body->maxAngularVelocity_);
        }
        if (!rb->isActive()) {
            world_->dynamics().updateSingleAabb(rb);  // fell asleep after this step's move
        }
    }
    const btTransform& pose = rb->getWorldTransform();
    const Quaternion rotation = FromBt(pose.getRotation()).normalized();
    // Reverses PlaceBody: Bullet origin (0.5, 0, 0) less the rotated centre (-0.5, 0, 0) gives the
    // transform position (1, 0, 0).
    const Vector3 position = FromBt(pose.getOrigin()) - rotation * body->centerOfMass_;
    Transform* t = body->transform();
    t->SetPositionAndRotation(position, rotation);
    // Read back from the transform instead of using the computed pose, since a transform under a
    // parent may return a slightly rounded value and SyncBody compares exactly.
    body->syncedPosition_ = t->position();
    body->syncedRotation_ = t->rotation();
    // The step's own move must not look like a change made from outside, or the next sync would
    // walk these bodies again for nothing.
    ClearChanged(t);
    for (Collider* c : body->solids_) {
        ClearChanged(c->transform());
    }
    FollowTriggers(body);
}

void PhysicsScene::Simulate(float seconds) {
    if (stepping_) {
        Debug::LogError("Physics step requested while the physics step or its contact callbacks run; ignored.");
        return;
    }
    // Written this way round so that NaN is refused along with zero and negative times.
    if (!(seconds > 0)) {
        return;
    }
    // Clears stepping_ on every way out, including an exception from a callback; otherwise all
    // later steps would be refused.
    struct Guard {
        bool& flag;
        ~Guard() { flag = false; }
    } guard{stepping_ = true};
    SyncTransforms();
    Flush();
    for (Rigidbody* body : bodies_) {
        PreStep(body, seconds);
    }
    // With 0 as the number of substeps Bullet makes one step of exactly this length and does not
    // split it or carry time over.
    world_->dynamics().stepSimulation(seconds, 0, seconds);
    for (Rigidbody* body : bodies_) {
        PostStep(body);
    }
    // Set before the contact callbacks run, so that a query made from one of them works with the
    // new boxes.
    aabbsDirty_ = true;
    ++stepCount_;
    // Comes last, when all transforms hold their new poses. stepping_ is still set, so a callback
    // that asks for another step is turned away.
    contacts_->Update(world_->dispatcher(), layers_);
}

// --- Queries ---------------------------------------------------------------------------------

void PhysicsScene::PrepareQueries() {
    // With automatic syncing off, transform changes stay unseen by queries until SyncTransforms or
    // the next step, but Flush still applies pending shape and mass changes.
    if (autoSyncTransforms_) {
        SyncTransforms();
    }
    Flush();
    if (aabbsDirty_) {
        world_->dynamics().updateAabbs();
        aabbsDirty_ = false;
    }
    world_->queries().Refresh(world_->dynamics());
}

// Does no syncing, so PrepareQueries must have run since the last change. The direction may have
// any length and is normalised here; one that is nearly zero, or a distance that is not positive,
// counts as a miss and clears the hit. An infinite distance is cut to kMaxRayDistance.
bool PhysicsScene::RaycastConcurrent(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                                     bool hitTriggers, RaycastHit& hit) const {
    const float length = direction.magnitude();
    if (!(length > 1e-6f) || !(maxDistance > 0)) {
        hit = RaycastHit{};
        return false;
    }
    return bullet::CastRay(world_->queries(), ToBt(origin), ToBt(direction / length),
                           Mathf::Min(maxDistance, kMaxRayDistance), static_cast<std::uint32_t>(layerMask), hitTriggers,
                           hit);
}

// Tries the shared search first, and casts the rays one by one if there are more than
// kMaxBatchedRays or CastRays returns false. hits must be at least as long as commands, as it is
// indexed without a check. Like RaycastConcurrent, it expects PrepareQueries to have run.
void PhysicsScene::RaycastBatch(std::span<const RaycastCommand> commands, std::span<RaycastHit> hits,
                                bool hitTriggers) const {
    std::array<bullet::RayQuery, kMaxBatchedRays> rays;
    if (commands.size() <= rays.size()) {
        for (std::size_t i = 0; i < commands.size(); ++i) {
            const RaycastCommand& c = commands[i];
            const float length = c.direction.magnitude();
            const bool valid = length > 1e-6f && c.distance > 0;
            // An invalid ray goes as one of no length, which hits nothing, as RaycastConcurrent says.
            rays[i] = bullet::RayQuery{ToBt(c.from), valid ? ToBt(c.direction / length) : btVector3(0, 0, 0),
                                       valid ? Mathf::Min(c.distance, kMaxRayDistance) : btScalar(0),
                                       static_cast<std::uint32_t>(c.layerMask)};
        }
        if (bullet::CastRays(world_->queries(), std::span(rays.data(), commands.size()), hitTriggers, hits)) {
            return;
        }
    }
    for (std::size_t i = 0; i < commands.size(); ++i) {
        const RaycastCommand& c = commands[i];
        RaycastConcurrent(c.from, c.direction, c.distance, c.layerMask, hitTriggers, hits[i]);
    }
}

bool PhysicsScene::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                           int layerMask, QueryTriggerInteraction triggers) {
    PrepareQueries();
    return RaycastConcurrent(origin, direction, maxDistance, layerMask, HitsTriggers(triggers), hit);
}

int PhysicsScene::OverlapBox(const Vector3& center, const Vector3& halfExtents, std::span<Collider*> results,
                             const Quaternion& orientation, int layerMask, QueryTriggerInteraction triggers) {
    PrepareQueries();
    // The scratch list is a member, so its memory is reused from query to query.
    overlapScratch_.clear();
    bullet::OverlapBox(world_->queries(), MakeTransform(center, orientation.normalized()),
                       ToBt(geometry::Abs(halfExtents)), static_cast<std::uint32_t>(layerMask), HitsTriggers(triggers),
                       overlapScratch_);
    // Sorting comes before the cut, so which colliders are dropped does not depend on the search
    // order. If ids 9, 4 and 7 overlap and there is room for two, the result is 4 and 7, and the
    // return value 2 does not tell that more were found.
    std::sort(overlapScratch_.begin(), overlapScratch_.end(),
              [](const Collider* a, const Collider* b) { return a->GetInstanceID() < b->GetInstanceID(); });
    const std::size_t count = std::min(overlapScratch_.size(), results.size());
    std::copy_n(overlapScratch_.begin(), count, results.begin());
    return static_cast<int>(count);
}

}  // namespace engine

/*
 * Keeps parallel arrays with one row per recorded body, all indexed alike. Recording fills the
 * rows, parking deactivates objects and flags their rows, and a reset reactivates the flagged ones
 * and restores every living body's pose. Call RecordRigidbodies while the bodies still stand in
 * their original places, because that pose is what later resets restore.
 */
#include "game/level/RigidbodiesHandle.h"

#include <cstddef>

#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace game {

namespace {

bool IsAlive(const engine::Rigidbody* body) {
    return body && !body->isDestroyed() && body->gameObject() && !body->gameObject()->isDestroyed() &&
           body->transform();
}

}  // namespace

void RigidbodiesHandle::RecordRigidbodies(const std::vector<engine::Rigidbody*>& list) {
    rigidbodies.clear();
    originPositions.clear();
    originRotations.clear();
    originLocalScales.clear();
    originParents.clear();
    // Recording clears the flags without activating anything, so reset parked bodies before
    // recording them again.
    parked.assign(list.size(), false);
    for (engine::Rigidbody* body : list) {
        // A null or destroyed body still gets a row of neutral values, which keeps the arrays
        // aligned; the reset skips that row.
        engine::Transform* transform = IsAlive(body) ? body->transform() : nullptr;
        rigidbodies.push_back(body);
        originPositions.push_back(transform ? transform->localPosition() : engine::Vector3::zero());
        originRotations.push_back(transform ? transform->localRotation() : engine::Quaternion::identity());
        originLocalScales.push_back(transform ? transform->localScale() : engine::Vector3::one());
        originParents.push_back(transform ? transform->parent() : nullptr);
    }
}

void RigidbodiesHandle::ResetRigidbodies(const ResetCallback& resetCallback) {
    for (std::size_t i = 0; i < rigidbodies.size(); ++i) {
        engine::Rigidbody* body = rigidbodies[i];
        if (!IsAlive(body)) {
            continue;
        }
        if (parked[i]) {
            // Only objects this handle switched off are switched on again; one deactivated
            // elsewhere stays inactive.
            body->gameObject()->SetActive(true);
            parked[i] = false;
        }
        engine::Transform* transform = body->transform();
        // The parent comes first because the recorded pose is local to it.
        transform->SetParent(originParents[i], false);
        transform->SetLocalPosition(originPositions[i]);
        transform->SetLocalRotation(originRotations[i]);
        transform->SetLocalScale(originLocalScales[i]);
        body->SetVelocity(engine::Vector3::zero());
        body->SetAngularVelocity(engine::Vector3::zero());
        body->Sleep();
        if (resetCallback) {
            resetCallback(body);
        }
    }
}

void RigidbodiesHandle::ParkFallen(float height) {
    ParkWhere([height](const engine::Rigidbody& body) { return body.position().y < height; });
}

void RigidbodiesHandle::ParkBehind(const engine::Vector3& eye, const engine::Vector3& forward, float margin) {
    // With the eye at z 100, forward along +z and a margin of 10, a body at z 85 gives -15 and is
    // parked, while one at z 95 gives -5 and stays.
    ParkWhere(
        [&](const engine::Rigidbody& body) { return engine::Vector3::Dot(body.position() - eye, forward) < -margin; });
}

template <class Out>
void RigidbodiesHandle::ParkWhere(Out&& out) {
    for (std::size_t i = 0; i < rigidbodies.size(); ++i) {
        engine::Rigidbody* body = rigidbodies[i];
        // An object that is already inactive is left unflagged, so a later reset does not activate
        // it by mistake. Kinematic bodies are left in place.
        if (!parked[i] && IsAlive(body) && !body->isKinematic() && body->gameObject()->activeSelf() && out(*body)) {
            body->gameObject()->SetActive(false);
            parked[i] = true;
        }
    }
}

}  // namespace game

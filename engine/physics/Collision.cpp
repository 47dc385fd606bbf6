/*
 * Resolves the other side of a contact or ray hit to an object: the attached body's if there is
 * one, else the collider's own. Contact data is held from one side of the pair, and GetContact
 * turns it round when flip_ is set. GetContacts and impulse() read through it, so their signs
 * always match the receiving side.
 */
#include "engine/physics/Collision.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/physics/Collider.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"

namespace engine {
namespace {

GameObject* OwnerObject(const Collider* collider) {
    if (!collider) {
        return nullptr;
    }
    const Rigidbody* body = collider->attachedRigidbody();
    return body ? body->gameObject() : collider->gameObject();
}

}  // namespace

Rigidbody* Collision::rigidbody() const {
    return other_ ? other_->attachedRigidbody() : nullptr;
}

GameObject* Collision::gameObject() const {
    return OwnerObject(other_);
}

Transform* Collision::transform() const {
    GameObject* object = gameObject();
    return object ? object->transform() : nullptr;
}

ContactPoint Collision::GetContact(int index) const {
    if (index < 0 || index >= contactCount()) {
        throw std::out_of_range("Collision contact index " + std::to_string(index) + " out of range");
    }
    ContactPoint contact = contacts_[static_cast<std::size_t>(index)];
    // A stored normal of (0, 1, 0) with impulse (0, 5, 0) reads as (0, -1, 0) and (0, -5, 0) from
    // the other side; point and separation need no change.
    if (flip_) {
        contact.normal = -contact.normal;
        contact.impulse = -contact.impulse;
        std::swap(contact.thisCollider, contact.otherCollider);
    }
    return contact;
}

int Collision::GetContacts(std::span<ContactPoint> out) const {
    // With 5 contacts and room for 3, three are written and 3 is returned.
    const int count = std::min(contactCount(), static_cast<int>(out.size()));
    for (int i = 0; i < count; ++i) {
        out[static_cast<std::size_t>(i)] = GetContact(i);
    }
    return count;
}

Vector3 Collision::impulse() const {
    Vector3 sum;
    for (int i = 0; i < contactCount(); ++i) {
        sum += GetContact(i).impulse;
    }
    return sum;
}

Rigidbody* RaycastHit::rigidbody() const {
    return colliderPtr ? colliderPtr->attachedRigidbody() : nullptr;
}

Transform* RaycastHit::transform() const {
    GameObject* object = OwnerObject(colliderPtr);
    return object ? object->transform() : nullptr;
}

}  // namespace engine

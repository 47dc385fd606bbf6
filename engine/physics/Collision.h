#pragma once

#include <cstddef>
#include <span>

#include "engine/math/Vector3.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

// One contact point as seen by the receiving collider.
struct ContactPoint {
    Vector3 point;
    Vector3 normal;           // unit, from the other collider towards this one
    float separation = 0.0f;  // negative while penetrating, metres
    Vector3 impulse;          // impulse the solver applied at this point during the step, N·s
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

// What OnCollisionEnter/Stay/Exit receive. Built by the physics layer for the duration of one
// callback: do not keep it (copy the contacts out with GetContacts if needed).
class Collision {
public:
    Collider* collider() const { return other_; }
    Rigidbody* rigidbody() const;
    GameObject* gameObject() const;  // the other body's object, else the other collider's
    Transform* transform() const;
    // The other body's velocity minus this body's, both taken before the step that found the contact
    // (a static side counts as still).
    Vector3 relativeVelocity() const { return relativeVelocity_; }
    // Sum of the contact impulses the solver applied to this side during the step, N·s.
    Vector3 impulse() const;
    int contactCount() const { return static_cast<int>(contacts_.size()); }
    // Throws std::out_of_range outside 0..contactCount()-1.
    ContactPoint GetContact(int index) const;
    // Copies up to out.size() contacts; returns how many were written.
    int GetContacts(std::span<ContactPoint> out) const;

    // `contacts` are seen from `other`'s side when `flip` (the physics layer stores one side per pair).
    Collision(Collider* other, Vector3 relativeVelocity, std::span<const ContactPoint> contacts, bool flip)
        : other_(other), relativeVelocity_(relativeVelocity), contacts_(contacts), flip_(flip) {}

private:
    Collider* other_ = nullptr;
    Vector3 relativeVelocity_;
    std::span<const ContactPoint> contacts_;
    bool flip_ = false;
};

}  // namespace engine

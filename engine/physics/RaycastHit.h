#pragma once

#include "engine/math/Vector3.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

// One ray hit. Plain data: a zero-cleared hit (distance 0, no collider) means "no hit", which is what
// batch results hold for commands that hit nothing.
struct RaycastHit {
    Vector3 point;
    Vector3 normal;          // unit, pointing out of the hit surface
    float distance = 0.0f;   // metres from the ray origin
    int triangleIndex = -1;  // mesh colliders only
    Collider* colliderPtr = nullptr;

    Collider* collider() const { return colliderPtr; }
    Rigidbody* rigidbody() const;  // the hit collider's attached body, or nullptr
    Transform* transform() const;  // the body's transform, else the collider's
};

}  // namespace engine

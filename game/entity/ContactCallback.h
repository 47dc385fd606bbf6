#pragma once

#include "framework/core/BoundCallback.h"

namespace engine {
class Rigidbody;
}

namespace game {

// A contact listener: called with the dispatcher's rigid body and the contact (the other collider for
// triggers, the collision record for collisions). Callbacks made separately from the same object and
// member function are equal, so a listener unregisters with a freshly made one.
template <class Contact>
using ContactCallback = framework::BoundCallback<engine::Rigidbody*, Contact>;

}  // namespace game

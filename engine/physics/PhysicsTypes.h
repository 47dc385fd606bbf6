#pragma once

namespace engine {

// How AddForce and friends turn their argument into motion. Everything accumulates and is applied at
// the next world step.
enum class ForceMode {
    Force,           // newtons, over the step: Δv = F / m · dt
    Acceleration,    // m/s², over the step, mass ignored: Δv = a · dt
    Impulse,         // newton-seconds, at once: Δv = J / m
    VelocityChange,  // m/s, at once, mass ignored
};

// Axes, in world space, along or about which a body may not move.
enum class RigidbodyConstraints : int {
    None = 0,
    FreezePositionX = 1 << 1,
    FreezePositionY = 1 << 2,
    FreezePositionZ = 1 << 3,
    FreezeRotationX = 1 << 4,
    FreezeRotationY = 1 << 5,
    FreezeRotationZ = 1 << 6,
    FreezePosition = (1 << 1) | (1 << 2) | (1 << 3),
    FreezeRotation = (1 << 4) | (1 << 5) | (1 << 6),
    FreezeAll = FreezePosition | FreezeRotation,
};

constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) & static_cast<int>(b));
}
constexpr RigidbodyConstraints operator~(RigidbodyConstraints a) {
    return static_cast<RigidbodyConstraints>(~static_cast<int>(a) & static_cast<int>(RigidbodyConstraints::FreezeAll));
}
constexpr bool HasAny(RigidbodyConstraints value, RigidbodyConstraints flags) {
    return (static_cast<int>(value) & static_cast<int>(flags)) != 0;
}

// Whether a query reports trigger colliders.
enum class QueryTriggerInteraction {
    UseGlobal,  // Physics::queriesHitTriggers()
    Ignore,
    Collide,
};

}  // namespace engine

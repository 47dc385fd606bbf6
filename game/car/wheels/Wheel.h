#pragma once

#include "game/core/GameLayer.h"

namespace game {

// The hanging wheel of one WheelController.
struct Wheel {
    float mass = 50.0f;               // used directly as the hanging force, N
    float radius = 0.5f;              // m
    int raycastCount = 25;            // size of the ray buffers; ceil(count / 3) rays are cast
    float raycastSkinLength = 0.01f;  // m added to the spring while grounded, keeps the contact
    int raycastLayerMask = GameLayerMask::Road;

    float Mass() const { return mass; }
    float Radius() const { return radius; }
    int RaycastCount() const { return raycastCount; }
    float RaycastSkinLength() const { return raycastSkinLength; }
    int RaycastLayerMask() const { return raycastLayerMask; }
    void SetRaycastLayerMask(int mask) { raycastLayerMask = mask; }
    // Rays actually cast per physics step.
    int CastRayCount() const { return raycastCount > 0 ? (raycastCount + 2) / 3 : 0; }

    static void RegisterType();
};

}  // namespace game

#pragma once

#include <vector>

#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "game/level/RigidbodiesHandle.h"
#include "game/level/RoadEntity.h"

namespace engine {
class BoxCollider;
class Collider;
class ParticleSystem;
class Rigidbody;
}  // namespace engine

namespace game {

// A road element with a firework the player sets off.
class IRoadFireworkEffect {
public:
    virtual engine::ParticleSystem* FireworkFx() const = 0;

protected:
    ~IRoadFireworkEffect() = default;
};

// The banner across the finish segment: whole (pieces held, their colliders off) until a car drives
// into its volume, then loose pieces under physics. Whole again when its segment is hidden.
class FinishRoadBanner : public RoadElement, public IRoadFireworkEffect {
public:
    engine::ParticleSystem* FireworkFx() const override { return fireworkFx; }
    engine::BoxCollider* VolumeTriggerCollider() const { return volumeTriggerCollider; }
    const std::vector<engine::Rigidbody*>& Rigidbodies() const { return rigidbodies; }

    void OnRoadInit(RoadEntity* ownerRoad) override;
    void OnRoadShow() override;
    void OnRoadHide() override;

    // The point (the car body's position) does not change how the banner breaks.
    void Break(const engine::Vector3& collidePoint);

    static void RegisterType();

private:
    // Whole: pieces held, their own colliders off, the volume on; broken: the other way round.
    void SetWhole(bool whole);

    std::vector<engine::Rigidbody*> rigidbodies;
    std::vector<engine::Collider*> meshColliders;  // the pieces' own shapes, of any kind
    engine::BoxCollider* volumeTriggerCollider = nullptr;
    engine::ParticleSystem* fireworkFx = nullptr;
    RigidbodiesHandle rigidbodiesHandle;
};

// On the banner's volume: the banner it belongs to, set by the template.
class FinishRoadBannerColliderLink : public engine::Behaviour {
public:
    FinishRoadBanner* Owner() const { return owner; }

    static void RegisterType();

private:
    FinishRoadBanner* owner = nullptr;
};

}  // namespace game

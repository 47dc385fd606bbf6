#pragma once

#include <vector>

#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "game/core/Ranges.h"
#include "game/level/RigidbodiesHandle.h"
#include "game/level/RoadEntity.h"

namespace engine {
class BoxCollider;
class Rigidbody;
}  // namespace engine

namespace game {

// A brick wall across a wall road: its volume stops every vehicle without the tank's ability, and a
// tank breaks it into bricks that fly on along the road. Whole again each time its segment is shown;
// until then, bricks that fell off the road or were left behind the game camera are out of the world.
class BrickWallRoadElement : public RoadElement {
public:
    engine::BoxCollider* VolumeTriggerCollider() const { return volumeTriggerCollider; }
    const std::vector<engine::Rigidbody*>& Rigidbodies() const { return rigidbodies; }
    bool IsBroken() const { return isBroken; }

    void OnRoadInit(RoadEntity* ownerRoad) override;
    void OnRoadShow() override;
    void OnRoadUpdate(float elapseSeconds, float realElapseSeconds) override;

    // Called by the tank with its body's position: the volume goes off and every brick is launched
    // away from that point.
    void Break(const engine::Vector3& collidePosition);

    // A brick's launch velocity for a hit at `collidePosition` and a speed drawn from the range.
    // Bricks behind the hit get the curve at 0 (nothing with the default curve); a direction more than
    // breakMaxAngle off the road (+Z) is pulled back onto that cone.
    engine::Vector3 LaunchVelocity(const engine::Vector3& brickPosition, const engine::Vector3& collidePosition,
                                   float speed) const;

    // A unit direction more than maxAngle degrees off +Z, turned back onto the edge of that cone.
    static engine::Vector3 PullIntoCone(const engine::Vector3& direction, float maxAngle);

    static void RegisterType();

private:
    engine::BoxCollider* volumeTriggerCollider = nullptr;
    std::vector<engine::Rigidbody*> rigidbodies;
    RangeFloat breakMaxSpeedRange{5.0f, 10.0f};  // m/s
    float breakMaxAngle = 60.0f;                 // degrees off +Z
    engine::AnimationCurve breakSpeedCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    RigidbodiesHandle rigidbodiesHandle;
    bool isBroken = false;
};

// On the wall's volume: the wall it belongs to, set by the template.
class BrickWallColliderLink : public engine::Behaviour {
public:
    BrickWallRoadElement* Owner() const { return owner; }

    static void RegisterType();

private:
    BrickWallRoadElement* owner = nullptr;
};

}  // namespace game

/*
 * Takes a wall of rigid bodies from whole and kinematic to broken and flying, and back to whole on
 * the next show. OnRoadInit records the bricks, OnRoadShow resets them, Break launches each with a
 * velocity from LaunchVelocity, and OnRoadUpdate parks those that are out of play. isBroken links
 * these steps: Break sets it, OnRoadShow clears it, and OnRoadUpdate does nothing while it is
 * false.
 */
#include "game/level/BrickWallRoadElement.h"

#include <algorithm>

#include "engine/assets/TypeRegistry.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/core/CommonUtility.h"
#include "game/core/GameLayer.h"
#include "game/services/sound/SoundUtility.h"

namespace game {

void BrickWallRoadElement::OnRoadInit(RoadEntity* ownerRoad) {
    RoadElement::OnRoadInit(ownerRoad);
    // Has to precede the first OnRoadShow, whose reset works on the bodies recorded here.
    rigidbodiesHandle.RecordRigidbodies(rigidbodies);
}

void BrickWallRoadElement::OnRoadShow() {
    if (volumeTriggerCollider) {
        volumeTriggerCollider->SetEnabled(true);
    }
    rigidbodiesHandle.ResetRigidbodies([](engine::Rigidbody* body) {
        // Holds the brick in place until Break makes it dynamic again.
        body->SetIsKinematic(true);
        // Whole bricks must not catch the wheels' and the road detector's rays.
        body->gameObject()->SetLayer(GameLayer::IgnoreRaycast);
    });
    isBroken = false;
}

void BrickWallRoadElement::OnRoadUpdate(float /*elapseSeconds*/, float /*realElapseSeconds*/) {
    // Below this, under the wall's foot, a brick has left the road for good.
    constexpr float kFallenDepth = 10.0f;
    // This far behind the game camera's view plane a whole brick is out of sight (about twice its
    // half diagonal).
    constexpr float kOutOfSight = 3.0f;
    if (!isBroken) {
        return;
    }
    // The limit is relative to the wall: with its origin at y = 2, bricks below -8 are parked.
    rigidbodiesHandle.ParkFallen(transform()->position().y - kFallenDepth);
    if (const engine::Camera* camera = CameraLocator::MainCamera()) {
        const engine::Transform* eye = camera->transform();
        rigidbodiesHandle.ParkBehind(eye->position(), eye->forward(), kOutOfSight);
    }
}

engine::Vector3 BrickWallRoadElement::LaunchVelocity(const engine::Vector3& brickPosition,
                                                     const engine::Vector3& collidePosition, float speed) const {
    const engine::Vector3 forward = engine::Vector3::forward();
    engine::Vector3 n = (brickPosition - collidePosition).normalized();
    // The dot product of two unit vectors is the cosine of the angle off the road. With the
    // default linear curve, a brick 60 degrees off gets 0.5, so a drawn speed of 8 becomes 4 m/s.
    const float k = breakSpeedCurve.Evaluate(std::max(0.0f, engine::Vector3::Dot(n, forward)));
    // The factor comes from the direction before it is pulled in: a brick 80 degrees off flies at
    // 60 degrees, but with the curve's value for cos 80, about 0.17.
    return PullIntoCone(n, breakMaxAngle) * speed * k;
}

engine::Vector3 BrickWallRoadElement::PullIntoCone(const engine::Vector3& direction, float maxAngle) {
    const engine::Vector3 forward = engine::Vector3::forward();
    if (engine::Vector3::Angle(direction, forward) <= maxAngle) {
        return direction;
    }
    // Turning about this axis keeps the brick on its own side of the road: a direction straight
    // along +X with a 60 degree cone becomes about (0.87, 0, 0.5).
    engine::Vector3 axis = engine::Vector3::Cross(forward, direction);
    // Straight behind (or on) the hit there is no plane to turn in: any one will do.
    axis = axis.sqrMagnitude() > 1e-12f ? axis.normalized() : engine::Vector3::up();
    return engine::Quaternion::AngleAxis(maxAngle, axis) * forward;
}

void BrickWallRoadElement::Break(const engine::Vector3& collidePosition) {
    if (volumeTriggerCollider) {
        volumeTriggerCollider->SetEnabled(false);
    }
    isBroken = true;
    SoundUtility::PlayAt(GameSound::WallBurst, collidePosition);
    SoundUtility::PlayAt(GameSound::Bricks, collidePosition);
    for (engine::Rigidbody* brick : rigidbodies) {
        if (!brick) {
            continue;
        }
        // Drawn anew for each brick, so bricks at equal angles still fly apart.
        const float speed = breakMaxSpeedRange.RandomValue();
        const engine::Vector3 velocity = LaunchVelocity(brick->position(), collidePosition, speed);
        // Goes off before the velocity is set, because a kinematic body is not driven by its
        // velocity.
        brick->SetIsKinematic(false);
        brick->SetAngularDrag(0.0f);
        brick->SetVelocity(velocity);
    }
}

void BrickWallRoadElement::RegisterType() {
    // Registered ahead of the element, whose breakMaxSpeedRange field has this type.
    engine::TypeRegistry::Register<RangeFloat>("RangeFloat")
        .Field("min", &RangeFloat::min)
        .Field("max", &RangeFloat::max);
    engine::TypeRegistry::Register<BrickWallRoadElement>("BrickWallRoadElement")
        .Base<RoadElement>()
        .Field("volumeTriggerCollider", &BrickWallRoadElement::volumeTriggerCollider)
        .Field("rigidbodies", &BrickWallRoadElement::rigidbodies)
        .Field("breakMaxSpeedRange", &BrickWallRoadElement::breakMaxSpeedRange)
        .Field("breakMaxAngle", &BrickWallRoadElement::breakMaxAngle)
        .Field("breakSpeedCurve", &BrickWallRoadElement::breakSpeedCurve);
}

void BrickWallColliderLink::RegisterType() {
    engine::TypeRegistry::Register<BrickWallColliderLink>("BrickWallColliderLink")
        .Field("owner", &BrickWallColliderLink::owner);
}

}  // namespace game

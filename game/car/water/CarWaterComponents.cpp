/*
 * Sets up and runs a car's behaviour in water. The creator adds the detector and one force
 * component, then leaves. On each physics step the detector probes at the body's position and
 * keeps a wet or dry state, which the sinking force reads. The floating force does not use that
 * state: it probes at each of its force points, so one end of a hull can be lifted while the other
 * is dry.
 */
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Transform.h"
#include "game/car/CarCommonSetting.h"
#include "game/car/water/CarFloatingOnWaterForce.h"
#include "game/car/water/CarFloatingOnWaterSetting.h"
#include "game/car/water/CarInWaterForceCreator.h"
#include "game/car/water/CarSinkInWaterForce.h"
#include "game/car/water/CarWaterDetector.h"
#include "game/car/water/WaterProbe.h"
#include "game/car/water/WaterRippleSink.h"
#include "game/level/ParticleEffectSystem.h"
#include "game/services/sound/SoundUtility.h"

namespace game {

void CarInWaterForceCreator::OnComponentAttach() {
    SpecificEntityComponentBase::OnComponentAttach();
    CarEntity* car = OwnerEntityType();
    car->AddComponent<CarWaterDetector>();
    if (car->CarType() == CarType::Hovercraft) {
        car->AddComponent<CarFloatingOnWaterForce>();
    } else {
        car->AddComponent<CarSinkInWaterForce>();
    }
    RemoveSelf();
}

void CarWaterDetector::OnComponentAttach() {
    SpecificEntityComponentBase::OnComponentAttach();
    const engine::Rigidbody* body = OwnerEntityType()->Rigidbody();
    // A car without a body starts dry. The entry count is left alone here, so only later
    // dry-to-wet changes add to it.
    isInWater = false;
    if (body) {
        const WaterProbeResult probe = ProbeWater(body->position());
        isInWater = probe.IsUnderWater(body->position());
        if (isInWater) {
            waterSurfacePoint = probe.surfacePoint;
        }
    }
}

void CarWaterDetector::OnEntityFixedUpdate(float /*elapseSeconds*/, float /*realElapseSeconds*/) {
    const engine::Rigidbody* body = OwnerEntityType()->Rigidbody();
    if (!body) {
        return;
    }
    const engine::Vector3 position = body->position();
    const WaterProbeResult probe = ProbeWater(position);
    if (!probe.hit) {
        // Water colliders lie under every place a car can be in water: with none at all the last
        // state stands.
        return;
    }
    if (!probe.IsUnderWater(position)) {
        isInWater = false;
        return;
    }
    waterSurfacePoint = probe.surfacePoint;
    // The flag still holds the previous state here, so this must come before it is set below;
    // otherwise no entry would be noticed.
    if (!isInWater) {
        ++waterEntryCount;
        SoundUtility::PlayAt(GameSound::Splash, waterSurfacePoint);
        if (ParticleEffectSystem* effects = ParticleEffectSystem::Get()) {
            effects->PlayFallWaterEffect(waterSurfacePoint);
        }
    }
    isInWater = true;
}

void CarSinkInWaterForce::OnEntityFixedUpdate(float /*elapseSeconds*/, float /*realElapseSeconds*/) {
    CarEntity* car = OwnerEntityType();
    const auto* detector = GetEntityComponent<CarWaterDetector>(CarWaterDetector::UniqueId());
    engine::Rigidbody* body = car->Rigidbody();
    const game::CarCommonSetting* common = car->CarCommonSetting();
    if (!detector || !detector->IsInWater() || !body || !common) {
        return;
    }
    // Negated gravity times mass is an upward force equal to the weight, scaled by the cancel
    // rate. With 1000 kg, gravity of 9.81 downward and a rate of 0.6, it is 5886 N up, leaving 40%
    // of gravity to sink the car.
    body->AddForce(-engine::Physics::gravity() * body->mass() * common->SinkInWaterGravityCancelRate(),
                   engine::ForceMode::Force);
}

void CarFloatingOnWaterForce::OnComponentAttach() {
    EntityComponentBase::OnComponentAttach();
    IFloatingOnWaterVehicle* vehicle = OwnerEntityType();
    const auto& points = vehicle->BuoyancyForcePoints();
    lastBuoyancyPointHeightMap.clear();
    if (points.empty()) {
        RemoveSelf();
        return;
    }
    for (const engine::Transform* point : points) {
        if (point) {
            // Seeding with the present height makes the first step's rise start from here; a
            // missing entry would read as height 0 and give a false rise.
            lastBuoyancyPointHeightMap[point] = point->position().y;
        }
    }
}

void CarFloatingOnWaterForce::OnEntityFixedUpdate(float elapseSeconds, float /*realElapseSeconds*/) {
    IFloatingOnWaterVehicle* vehicle = OwnerEntityType();
    engine::Rigidbody* body = vehicle->Rigidbody();
    const CarFloatingOnWaterSetting* setting = vehicle->FloatingOnWaterSetting();
    if (!body || !setting) {
        return;
    }
    for (const engine::Transform* point : vehicle->BuoyancyForcePoints()) {
        if (!point) {
            continue;
        }
        const engine::Vector3 p = point->position();
        const WaterProbeResult probe = ProbeWater(p);
        if (!probe.IsUnderWater(p)) {
            continue;
        }
        // The height is stored only on submerged steps, so a point that comes back into the water
        // is compared with where it was last wet.
        float& lastY = lastBuoyancyPointHeightMap[point];
        // With the surface at 2.0, the point at 1.4 and its last height 1.3, depth is 0.6 and rise
        // 0.1, which over 0.02 s is 5 m/s upward.
        const float force = BuoyancyForce(*setting, probe.surfacePoint.y - p.y, p.y - lastY, elapseSeconds);
        lastY = p.y;
        // Applied at the point and not at the centre of mass, so unequal depths also turn the
        // hull.
        body->AddForceAtPosition(point->up() * force, p, engine::ForceMode::Force);
        if (IWaterRippleSink* ripples = IWaterRippleSink::Current()) {
            engine::Vector3 v = body->velocity();
            // Bobbing up and down is left out of the ripple's push.
            v.y = 0.0f;
            // Ripples draw from their own generator so that a race plays the same with them or without.
            const engine::Vector3 r = rippleRandom.insideUnitSphere();
            // Only the sideways parts of the offset are used, which keeps the ripple at surface
            // height.
            ripples->AddRipple({probe.surfacePoint.x + r.x, probe.surfacePoint.y, probe.surfacePoint.z + r.z}, v);
        }
    }
}

}  // namespace game

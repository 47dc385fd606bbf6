/*
 * Moves the visible parts of cars: the shell's rattle, the big-foot truck's shafts, the
 * harvester's reel and the scrolling tracks. The rattle runs in the fixed step and depends on the
 * road reported by the car's CarRoadDetector; the others run in the frame update. The track
 * component gathers its materials on attach and must keep them and their tilings in matching order
 * until detach.
 */
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/math/Vector4.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/car/abilities/BigFeetCarSuspensionAnimation.h"
#include "game/car/abilities/CarShellShake.h"
#include "game/car/abilities/CarTrackRotate.h"
#include "game/car/abilities/HarvesterWheelRotator.h"
#include "game/car/detectors/CarRoadDetector.h"
#include "game/level/RoadEntity.h"

namespace game {
namespace {

// The shaft points from the middle of its axle toward its pivot and rolls about the axle line.
void AimShaft(engine::Transform* shaft, const engine::Transform* first, const engine::Transform* second) {
    // A missing part leaves this shaft as it is, and the other axle is still handled.
    if (!shaft || !first || !second) {
        return;
    }
    const engine::Vector3 a = (second->position() - first->position()).normalized();
    const engine::Vector3 m = (first->position() + second->position()) * 0.5f;
    // The product applies its right side first: the look rotation sets forward along the line from
    // the axle's middle to the pivot, with the axle line as up. The quarter turn then follows
    // about the axle line in world space.
    shaft->SetRotation(engine::Quaternion::AngleAxis(90.0f, -a) *
                       engine::Quaternion::LookRotation(shaft->position() - m, a));
}

int BaseMapSt() {
    // The name is looked up once, since this id is needed for every track in every frame.
    static const int id = engine::Shader::PropertyToID("_BaseMap_ST");
    return id;
}

}  // namespace

bool CarShellShake::Shakes(CarType roadBestType, CarType carType) {
    // On a Train road a harvester shakes and a train does not. On a Harvester road it is the
    // reverse. Roads of other best types give false for every car.
    return (roadBestType == CarType::Train && carType != CarType::Train) ||
           (roadBestType == CarType::Harvester && carType != CarType::Harvester);
}

void CarShellShake::OnComponentDetach() {
    SpecificEntityComponentBase::OnComponentDetach();
    // Puts the shell back at rest, or it would stay at its last shaken offset.
    if (engine::Transform* shell = OwnerEntityType() ? OwnerEntityType()->CarShell() : nullptr) {
        shell->SetLocalPosition(engine::Vector3::zero());
    }
}

void CarShellShake::OnEntityFixedUpdate(float elapseSeconds, float /*realElapseSeconds*/) {
    CarEntity* car = OwnerEntityType();
    const auto* detector = GetEntityComponent<CarRoadDetector>(CarRoadDetector::UniqueId());
    engine::Transform* shell = car->CarShell();
    // Without a detector the shell is left where it is, not reset.
    if (!detector || !shell) {
        return;
    }
    const RoadEntity* road = detector->CurrentRoad();
    if (road && Shakes(road->BestCarType(), car->CarType())) {
        // Each step draws a new point within the amplitude and moves the shell toward it. The
        // frequency acts as a speed: with 5 and a step of 0.02 seconds the shell moves at most 0.1
        // units.
        const engine::Vector3 target = engine::Random::insideUnitSphere() * car->ShakeAmphlitude();
        shell->SetLocalPosition(
            engine::Vector3::MoveTowards(shell->localPosition(), target, elapseSeconds * car->ShakeFrequency()));
    } else {
        shell->SetLocalPosition(engine::Vector3::zero());
    }
}

void BigFeetCarSuspensionAnimation::OnEntityUpdate(float /*elapseSeconds*/, float /*realElapseSeconds*/) {
    const BigFeetCarEntity* car = OwnerEntityType();
    AimShaft(car->BackShaft(), car->RearLeftWheelTransform(), car->RearRightWheelTransform());
    // The front axle's line runs the other way (right to left).
    AimShaft(car->FrontShaft(), car->FrontRightWheelTransform(), car->FrontLeftWheelTransform());
}

void HarvesterWheelRotator::OnEntityUpdate(float elapseSeconds, float /*realElapseSeconds*/) {
    const HarvesterEntity* car = OwnerEntityType();
    if (engine::Transform* reel = car->HarvesterWheelRoot()) {
        // Scaled by time, so the spin does not depend on the frame rate: a speed of 200 over 0.02
        // seconds turns the reel by 4 about its own x axis.
        reel->Rotate(engine::Vector3(car->HarvesterWheelRotateSpeed() * elapseSeconds, 0.0f, 0.0f),
                     engine::Space::Self);
    }
}

void CarTrackRotate::OnComponentAttach() {
    EntityComponentBase::OnComponentAttach();
    // Starts from empty lists, so attaching again does not enter a track twice.
    trackMaterials.clear();
    originTiling.clear();
    for (engine::GameObject* track : OwnerEntityType()->TrackRenderers()) {
        auto* renderer = track ? track->GetComponent<engine::Renderer>() : nullptr;
        engine::Material* material = renderer ? renderer->material() : nullptr;
        // Skipping before either push keeps both lists the same length, with index i meaning the
        // same track in each.
        if (!material) {
            continue;
        }
        const engine::Vector4 st = material->GetVector(BaseMapSt());
        trackMaterials.push_back(material);
        // The first two components are the tiling. It is saved because each update rewrites the
        // whole vector.
        originTiling.emplace_back(st.x, st.y);
    }
}

void CarTrackRotate::OnComponentDetach() {
    EntityComponentBase::OnComponentDetach();
    trackMaterials.clear();
    originTiling.clear();
}

void CarTrackRotate::OnEntityUpdate(float elapseSeconds, float /*realElapseSeconds*/) {
    // Neither attach nor detach resets the offset, so scrolling goes on from the last value. A
    // speed of 2 over 0.5 seconds adds 1.
    offsetX += OwnerEntityType()->RotateSpeed() * elapseSeconds;
    for (std::size_t i = 0; i < trackMaterials.size(); ++i) {
        trackMaterials[i]->SetVector(BaseMapSt(), engine::Vector4(originTiling[i].x, originTiling[i].y, offsetX, 0.0f));
        // The same offset also goes to the main texture, keeping both in step.
        trackMaterials[i]->SetMainTextureOffset(engine::Vector2(offsetX, 0.0f));
    }
}

}  // namespace game

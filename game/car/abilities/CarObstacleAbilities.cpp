/*
 * Lets cars act on what they run into: a tank breaks brick walls, a car breaks the finish banner
 * and flattens crops, and a harvester harvests crops. Walls arrive through a trigger callback held
 * from attach to detach, while the banner and the crops are polled with a volume overlap in the
 * fixed step. Both crop components search through one static buffer, so a result must be used up
 * before the next search overwrites it. After a hit, the polling components call
 * ForgetSharedOverlaps before they change what they found.
 */
#include <algorithm>
#include <array>
#include <span>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/car/abilities/CarCropsCrush.h"
#include "game/car/abilities/CarFinishRoadBannerBreaker.h"
#include "game/car/abilities/HarvesterCropsHarvest.h"
#include "game/car/abilities/TankBreakWall.h"
#include "game/car/engine/BodyVolumeOverlap.h"
#include "game/core/Exceptions.h"
#include "game/core/GameLayer.h"
#include "game/level/BrickWallRoadElement.h"
#include "game/level/CropsBehaviour.h"
#include "game/level/FinishRoadBanner.h"

namespace game {
namespace {

// Shared by every car's crop components: at most this many crops are seen in one step.
std::array<engine::Collider*, CarCropsCrush::kCropsPerStep>& CropColliderBuffer() {
    static std::array<engine::Collider*, CarCropsCrush::kCropsPerStep> buffer{};
    return buffer;
}

// Crops overlapping the box a volume transform stands for, into the shared buffer.
std::span<engine::Collider*> OverlapCrops(const engine::Transform* volume) {
    return OverlapBodyVolume(volume, GameLayerMask::Crop, std::span<engine::Collider*>(CropColliderBuffer()));
}

CropsBehaviour& CropOf(const engine::Collider& collider) {
    // The layer mask picks the colliders, so one on the crop layer without a CropsBehaviour is a
    // content error and raises instead of being skipped.
    auto* crop = collider.GetComponent<CropsBehaviour>();
    if (!crop) {
        throw GameLogicException("植物" + collider.gameObject()->name() + "没有脚本CropsBehaviour");
    }
    return *crop;
}

}  // namespace

void TankBreakWall::OnComponentAttach() {
    SpecificEntityComponentBase::OnComponentAttach();
    // Kept so that detaching unregisters from the very body registered here, without asking the
    // owner again.
    registeredBody = OwnerEntityType()->Rigidbody();
    RegisterOnTriggerEnterEvent(registeredBody, Callback());
}

void TankBreakWall::OnComponentDetach() {
    SpecificEntityComponentBase::OnComponentDetach();
    UnRegisterOnTriggerEnterEvent(registeredBody, Callback());
    registeredBody = nullptr;
}

void TankBreakWall::OnTriggerEnter(engine::Rigidbody* /*body*/, engine::Collider& other) {
    // The trigger reports whatever the body enters, so other layers are dropped before the
    // costlier component lookup.
    if (!other.gameObject() || other.gameObject()->layer() != GameLayer::Wall) {
        return;
    }
    const auto* link = other.GetComponent<BrickWallColliderLink>();
    if (!link || !link->Owner()) {
        return;
    }
    // The break starts from the body volume's position; a tank without a volume falls back to its
    // rigidbody's position.
    const engine::Transform* volume = OwnerEntityType()->BodyVolume();
    link->Owner()->Break(volume ? volume->position() : OwnerEntityType()->Rigidbody()->position());
}

void CarFinishRoadBannerBreaker::OnEntityFixedUpdate(float /*elapseSeconds*/, float /*realElapseSeconds*/) {
    CarEntity* car = OwnerEntityType();
    engine::Collider* hit = OverlapBodyVolume(car->BodyVolume(), GameLayerMask::FinishRoadBanner);
    if (!hit) {
        return;
    }
    SharedBodyVolumeOverlaps::ForgetSharedOverlaps();
    const auto* link = hit->GetComponent<FinishRoadBannerColliderLink>();
    if (!link) {
        throw GameLogicException("物体" + hit->name() + "没有组件FinishRoadBannerColliderLink");
    }
    FinishRoadBanner* banner = link->Owner();
    // A link can outlive its banner's ownership; with no owner there is nothing to break and the
    // step ends quietly.
    if (!banner) {
        return;
    }
    if (car->IsPlayer()) {
        if (engine::ParticleSystem* firework = banner->FireworkFx()) {
            firework->Play(true);
        }
    }
    banner->Break(car->BodyVolume()->position());
}

void CarCropsCrush::OnComponentDetach() {
    SpecificEntityComponentBase::OnComponentDetach();
    // The crops stay as they are: the field resets them when it is hidden.
    crushingCrops.clear();
    currentFrameCrushingCrops.clear();
    tempCropsBehaviours.clear();
}

void CarCropsCrush::OnEntityFixedUpdate(float /*elapseSeconds*/, float /*realElapseSeconds*/) {
    // Emptied before the early return, so a step that finds nothing leaves no crops of an earlier
    // step in it.
    currentFrameCrushingCrops.clear();
    const std::span<engine::Collider*> found = OverlapCrops(OwnerEntityType()->BodyVolume());
    if (found.empty()) {
        return;
    }
    SharedBodyVolumeOverlaps::ForgetSharedOverlaps();
    auto contains = [](const engine::PooledVector<CropsBehaviour*>& set, const CropsBehaviour* crop) {
        return std::find(set.begin(), set.end(), crop) != set.end();
    };
    for (engine::Collider*& collider : found) {
        CropsBehaviour& crop = CropOf(*collider);
        // Each slot is cleared once read, so the static buffer does not hold on to colliders after
        // the loop.
        collider = nullptr;
        // A crop found through two colliders is listed once.
        if (!contains(currentFrameCrushingCrops, &crop)) {
            currentFrameCrushingCrops.push_back(&crop);
        }
        // Only a standing crop is taken over. One that is already down for another reason never
        // enters crushingCrops, so this car will not raise it later.
        if (crop.CurrentStatus() == CropsStatus::Normal && !contains(crushingCrops, &crop)) {
            crop.CrushDown();
            crushingCrops.push_back(&crop);
        }
    }
    tempCropsBehaviours.clear();
    // Crops to raise are gathered first, because erasing from crushingCrops inside this loop would
    // invalidate its iterators. With A and B held and B and C found, C has just been added, A is
    // gathered here, and B and C remain.
    for (CropsBehaviour* crop : crushingCrops) {
        if (!contains(currentFrameCrushingCrops, crop)) {
            tempCropsBehaviours.push_back(crop);
        }
    }
    for (CropsBehaviour* crop : tempCropsBehaviours) {
        crop->ResetFromCrushDown();
        std::erase(crushingCrops, crop);
    }
    tempCropsBehaviours.clear();
}

void HarvesterCropsHarvest::OnEntityFixedUpdate(float /*elapseSeconds*/, float /*realElapseSeconds*/) {
    const std::span<engine::Collider*> found = OverlapCrops(OwnerEntityType()->HarvesterWheelVolume());
    if (!found.empty()) {
        SharedBodyVolumeOverlaps::ForgetSharedOverlaps();
    }
    for (engine::Collider*& collider : found) {
        CropsBehaviour& crop = CropOf(*collider);
        collider = nullptr;
        crop.Harvested();
    }
}

}  // namespace game

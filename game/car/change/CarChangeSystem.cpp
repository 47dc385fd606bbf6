/*
 * Swaps one side's active car for another of its pre-loaded cars and plays the smoke, sound and
 * right-change effect that go with it. Enabling puts the first car at its spawn point; later
 * changes park the old car and carry its motion over to the new one. The active car is a reference
 * into the shared race context, so assigning it updates the race for everyone who reads it.
 * Effects that outlast the call run as coroutines.
 */
#include "game/car/change/CarChangeSystem.h"

#include <string>

#include "engine/math/Quaternion.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/car/CarEntity.h"
#include "game/car/change/CarChangeRules.h"
#include "game/car/detectors/CarRoadDetector.h"
#include "game/core/CommonUtility.h"
#include "game/core/Exceptions.h"
#include "game/core/SystemEntry.h"
#include "game/data/settings/GameSetting.h"
#include "game/data/settings/SettingUtility.h"
#include "game/level/LevelContentSetting.h"
#include "game/level/LevelContentSettingSystem.h"
#include "game/level/LevelRoadSystem.h"
#include "game/level/ParticleEffectSystem.h"
#include "game/level/RoadEntity.h"
#include "game/services/sound/SoundUtility.h"

namespace game {

namespace {

bool HasChangeSmokeTemplate() {
    const GameSetting* setting = SettingUtility::GameSetting();
    return setting && setting->FxProperty().CarTransformFx();
}

// Parks a car out of the race: no components, no motion.
void StripCar(CarEntity& car) {
    // All components go, so a car coming back depends on AddChangedCarComponents to get its set
    // again.
    car.RemoveAllComponents();
    car.gameObject()->SetActive(false);
}

}  // namespace

StartRoadEntity* CarChangeSystem::StartRoad() {
    const RoadSystem* roads = RoadSystem::Get();
    if (!roads || roads->AllRoadEntities().empty()) {
        throw GameLogicException("没有道路模块,无法放置车辆");
    }
    RoadEntity* first = roads->AllRoadEntities().front();
    // The list holds plain road entities, so the first one's type is checked at run time before
    // its start transforms are used.
    auto* start = dynamic_cast<StartRoadEntity*>(first);
    if (!start) {
        throw GameLogicException("第一个道路模块" + first->Name() + "不是StartRoadEntity");
    }
    return start;
}

CarEntity* CarChangeSystem::LoadedCar(CarType type) const {
    const LoadedCars& cars = GetLoadedCars();
    auto it = cars.find(type);
    // An entry holding a null car counts as not loaded.
    if (it == cars.end() || !it->second) {
        throw GameLogicException("没有载入类型为" + std::string(CarTypeName(type)) + "的车辆");
    }
    return it->second;
}

void CarChangeSystem::OnEnable() {
    SystemBase::OnEnable();
    CarEntity* car = LoadedCar(GetFirstCarType());
    const engine::Vector3 spawn = GetFirstCarSpawnPosition();
    currentActiveCar = car;
    car->gameObject()->SetActive(true);
    car->RemoveAllComponents();
    engine::Rigidbody* body = car->Rigidbody();
    // Put to sleep before it is placed; the components it needs for racing are not added here.
    body->Sleep();
    body->SetPosition(spawn);
    body->SetRotation(engine::Quaternion::identity());
}

void CarChangeSystem::ChangeCarToType(CarType targetType) {
    if (currentActiveCar && currentActiveCar->CarType() == targetType) {
        return;
    }
    // The lookups that can raise come before StripCar, so a missing car or start road leaves the
    // old car active and in its place.
    CarEntity* newCar = LoadedCar(targetType);
    // The player's start transform sets the minimum height for both sides, the opponent's
    // included.
    const float startHeight = StartRoad()->PlayerInitTransform()->position().y;
    engine::Vector3 velocity = engine::Vector3::zero();
    // Used only when the side has no active car yet; the new car then starts from the spawn point
    // with zero velocity.
    engine::Vector3 position = GetFirstCarSpawnPosition();
    if (currentActiveCar) {
        // Velocity and position are read before the old car is stripped and deactivated.
        velocity = currentActiveCar->Rigidbody()->velocity();
        position = currentActiveCar->Rigidbody()->position();
        StripCar(*currentActiveCar);
    }
    const engine::Vector3 placed = ChangedCarPosition(position, startHeight);

    currentActiveCar = newCar;
    newCar->gameObject()->SetActive(true);
    engine::Rigidbody* body = newCar->Rigidbody();
    body->SetPosition(placed);
    body->SetRotation(engine::Quaternion::identity());
    // The transform is set along with the body, because other code, such as the opponent's update,
    // reads the car's place from the transform.
    newCar->transform()->SetPosition(placed);
    body->SetVelocity(velocity);
    // The car was parked with whatever spin it last had; its rotation starts afresh, so does that.
    body->SetAngularVelocity(engine::Vector3::zero());

    // Must come before the road detector is looked up below: a car parked by StripCar has no
    // components until this call.
    AddChangedCarComponents(newCar);
    PlayChangeCarFx();
    // The player's change is heard up front, the opponent's from where it happens.
    if (&currentActiveCar == &race->playerCar) {
        // currentActiveCar is a reference, so its address is that of the side's slot in the race.
        // Comparing addresses tells the sides apart whichever cars the slots hold.
        SoundUtility::Play(GameSound::ChangeWhoosh);
    } else {
        SoundUtility::PlayAt(GameSound::ChangeWhoosh, placed);
    }

    const auto* detector = newCar->GetComponent<CarRoadDetector>(CarRoadDetector::UniqueId());
    const RoadEntity* road = detector ? detector->CurrentRoad() : nullptr;
    if (road && road->BestCarType() == newCar->CarType()) {
        // Passes the system's id and not a pointer, as the level may end while the coroutine
        // waits.
        CommonUtility::StartCoroutine(RightChangeFx(ID()));
    }
}

void CarChangeSystem::PlayChangeCarFx() {
    if (!currentActiveCar || !currentActiveCar->ChangeCarFxRoot()) {
        return;
    }
    ParticleEffectSystem* effects = ParticleEffectSystem::Get();
    ParticleEffectSystem::FxPool* pool = effects ? effects->CarChangeSmokeFxPool() : nullptr;
    if (!pool) {
        return;
    }
    engine::Transform* root = currentActiveCar->ChangeCarFxRoot();
    // With three children, one free smoke and no template, the first child gets its burst and the
    // loop ends at the second.
    for (int i = 0; i < root->childCount(); ++i) {
        // A pool with nothing free and nothing to copy only hands out nulls: it has run dry.
        if (pool->FreeCount() == 0 && !HasChangeSmokeTemplate()) {
            return;
        }
        engine::ParticleSystem* smoke = pool->Spawn();
        if (!smoke) {
            return;
        }
        engine::Transform* fx = smoke->transform();
        // Parented to the car's effect point and then zeroed, so a reused smoke drops the offset
        // and rotation of its last use and moves with the car.
        fx->SetParent(root->GetChild(i), false);
        fx->SetLocalPosition(engine::Vector3::zero());
        fx->SetLocalRotation(engine::Quaternion::identity());
        // The coroutine gives the smoke back to the pool once it has played, which is why the pool
        // is passed along.
        CommonUtility::StartCoroutine(ParticleEffectSystem::PlayFxThenRelease(smoke, pool));
    }
}

Routine CarChangeSystem::RightChangeFx(int systemId) {
    auto activeCorrectFx = [systemId]() -> engine::ParticleSystem* {
        // A system that is gone, or one without an active car, gives nullptr and the step is
        // skipped.
        auto* system = dynamic_cast<CarChangeSystem*>(SystemEntry::GetSystem(systemId));
        CarEntity* car = system ? system->CurrentActiveCar() : nullptr;
        return car ? car->ChangeCarCorrectFxs() : nullptr;
    };
    co_yield WaitForSecondsRealtime(RightChangeFxDelay);
    if (engine::ParticleSystem* fx = activeCorrectFx()) {
        fx->Play(true);
    }
    // Counted from the start of the effect: it plays 0.5 s after the change and is told to stop
    // 1.5 s later, 2 s after the change.
    co_yield WaitForSecondsRealtime(RightChangeFxDuration);
    if (engine::ParticleSystem* fx = activeCorrectFx()) {
        fx->Stop(true);
    }
}

const LevelContentSetting& CarChangeSystem::CurrentLevelSetting() {
    const LevelContentSettingSystem* system = LevelContentSettingSystem::Get();
    const LevelContentSetting* setting = system ? system->LevelContentSetting() : nullptr;
    // Raising here lets callers use the reference without a null test of their own.
    if (!setting) {
        throw GameLogicException("没有当前关卡的LevelContentSetting");
    }
    return *setting;
}

}  // namespace game

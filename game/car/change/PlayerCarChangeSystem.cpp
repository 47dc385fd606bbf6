/*
 * Turns the player's change requests into car swaps and keeps the speed bonus they earn. A click
 * event leads to HandleChangeRequest, which judges the request against the road and position of
 * the car still active, books the result and only then swaps the car. The timer and a copy of the
 * bonus live in the shared race context, where other code can read them, while the bonus state
 * itself stays in this object. OnEnable sets up those race fields and the two bus subscriptions,
 * and OnDisable takes them down again.
 */
#include "game/car/change/PlayerCarChangeSystem.h"

#include <limits>

#include "engine/scene/Transform.h"
#include "framework/events/EventComponent.h"
#include "game/car/CarAssembly.h"
#include "game/car/CarEntity.h"
#include "game/car/detectors/CarRoadDetector.h"
#include "game/car/engine/CarEngine.h"
#include "game/core/Exceptions.h"
#include "game/core/Framework.h"
#include "game/data/settings/GameSetting.h"
#include "game/data/settings/SettingUtility.h"
#include "game/events/CarEventArgs.h"
#include "game/level/LevelContentSetting.h"
#include "game/level/LevelContentSettingSystem.h"
#include "game/level/LevelRoadSystem.h"
#include "game/level/RoadEntity.h"
#include "game/services/sound/SoundUtility.h"

namespace game {

namespace {

// Z of the second road entry's exit: perfect changes count from 1 m short of it. A road of one
// segment has none, and no change on it is perfect.
float SecondRoadExitZ() {
    const RoadSystem* roads = RoadSystem::Get();
    if (!roads || roads->AllRoadEntities().size() < 2) {
        return std::numeric_limits<float>::infinity();
    }
    return roads->AllRoadEntities()[1]->Exit()->position().z;
}

// Without a road system the count is 0, so the caller needs no check of its own.
int RoadEntryCount() {
    const RoadSystem* roads = RoadSystem::Get();
    return roads ? static_cast<int>(roads->AllRoadEntities().size()) : 0;
}

}  // namespace

PlayerCarChangeSystem::PlayerCarChangeSystem(std::shared_ptr<RaceContext> race)
    : SystemOf(std::move(race), &RaceContext::playerCar) {}

// The camera is told after the base change, because before it the old car would still be the one
// to aim at. A race without a camera just skips the step.
void PlayerCarChangeSystem::ChangeCarToType(CarType targetType) {
    CarChangeSystem::ChangeCarToType(targetType);
    if (race->raceCamera) {
        race->raceCamera->UpdateRaceCameraTarget();
    }
}

const CarChangeSystem::LoadedCars& PlayerCarChangeSystem::GetLoadedCars() const {
    return race->playerCars;
}

CarType PlayerCarChangeSystem::GetFirstCarType() const {
    return CurrentLevelSetting().PlayerCarStartType();
}

engine::Vector3 PlayerCarChangeSystem::GetFirstCarSpawnPosition() const {
    return StartRoad()->PlayerInitTransform()->position();
}

void PlayerCarChangeSystem::AddChangedCarComponents(CarEntity* car) {
    GameUtility::AddPlayerCarComponentsWhenCarChange(car);
}

void PlayerCarChangeSystem::OnEnable() {
    CarChangeSystem::OnEnable();
    race->playerChangeCarTime = 0.0f;
    // Must follow the base OnEnable, which places the first car: earlier there would be no active
    // car, and the rate would reach the race but no engine.
    PushSpeedUpRate();
    // Kept so that OnDisable can compare it with the bus in place then and unsubscribe only from
    // the same one.
    subscribedBus = Framework::EventComponent();
    if (subscribedBus) {
        subscribedBus->Subscribe(OnPlayerClickChangeCarEventArgs::UniqueId(), this,
                                 &PlayerCarChangeSystem::OnPlayerClickChangeCar);
        subscribedBus->Subscribe(OnCarReachNewTypeRoadEventArgs::UniqueId(), this,
                                 &PlayerCarChangeSystem::OnCarReachNewTypeRoad);
    }
}

void PlayerCarChangeSystem::OnDisable() {
    SystemOf::OnDisable();
    // The bus may have gone first (its handle is then cleared).
    if (subscribedBus && subscribedBus == Framework::EventComponent()) {
        subscribedBus->Unsubscribe(OnPlayerClickChangeCarEventArgs::UniqueId(), this,
                                   &PlayerCarChangeSystem::OnPlayerClickChangeCar);
        subscribedBus->Unsubscribe(OnCarReachNewTypeRoadEventArgs::UniqueId(), this,
                                   &PlayerCarChangeSystem::OnCarReachNewTypeRoad);
    }
    subscribedBus = nullptr;
    // Emptied, not set to zero: a player's engine that finds no rate in the race has no target
    // speed, while a rate of 0 would mean plain BaseSpeed.
    race->playerSpeedUpRate.reset();
    race->playerCar = nullptr;
}

void PlayerCarChangeSystem::OnUpdate(float elapseSeconds, float /*realElapseSeconds*/) {
    race->playerChangeCarTime += elapseSeconds;
}

void PlayerCarChangeSystem::OnPlayerClickChangeCar(void* /*sender*/, OnPlayerClickChangeCarEventArgs& e) {
    HandleChangeRequest(e.CarType());
}

// Restarts the time a change is judged by. The detector raises this event only when the best type
// differs, so on a run of segments of one type the timer keeps growing: 1.5 s on the first and 1 s
// on the second make 2.5 s.
void PlayerCarChangeSystem::OnCarReachNewTypeRoad(void* /*sender*/, OnCarReachNewTypeRoadEventArgs& /*e*/) {
    race->playerChangeCarTime = 0.0f;
}

// The rate goes to two places because an engine reads the race's copy only when it attaches; one
// already running has to be told directly. A totalRate of 0.2 makes the target 1.2 x BaseSpeed.
void PlayerCarChangeSystem::PushSpeedUpRate() {
    race->playerSpeedUpRate = perfect.totalRate;
    if (auto* carEngine =
            currentActiveCar ? currentActiveCar->GetComponent<CarEngine>(CarEngine::UniqueId()) : nullptr) {
        carEngine->SetSpeedUpRate(perfect.totalRate);
    }
}

void PlayerCarChangeSystem::HandleChangeRequest(CarType requestedType) {
    // A car without a road detector is changed without being judged, since JudgeChangeRequest uses
    // the detector unchecked. Judging comes first so that the race already holds the new rate when
    // the next car's engine attaches and reads it.
    if (currentActiveCar && currentActiveCar->ContainComponent(CarRoadDetector::UniqueId())) {
        JudgeChangeRequest(requestedType);
    }
    ChangeCarToType(requestedType);
}

void PlayerCarChangeSystem::JudgeChangeRequest(CarType requestedType) {
    const auto* detector = currentActiveCar->GetComponent<CarRoadDetector>(CarRoadDetector::UniqueId());
    const RoadEntity* road = detector->CurrentRoad();
    const GameSetting* setting = SettingUtility::GameSetting();
    PlayerChangeSituation situation;
    situation.carZ = currentActiveCar->transform()->position().z;
    situation.secondRoadExitZ = SecondRoadExitZ();
    // Off any known road the best type is None, so the situation can still be built.
    situation.roadBestCarType = road ? road->BestCarType() : CarType::None;
    situation.requestedType = requestedType;
    situation.playerChangeCarTime = race->playerChangeCarTime;
    situation.perfectChangeCarTime = setting ? setting->PerfectChangeCarTime() : 0.0f;

    IPerfectChangeCarHint* form = race->perfectChangeCarHint;
    const float rateStep = setting ? setting->PerfectChangeCarMaxSpeedUpRate() : 0.0f;
    const PlayerChangeJudgement judgement = JudgePlayerChange(situation);
    if (judgement == PlayerChangeJudgement::Perfect) {
        // Counted with or without an open hint form, unlike perfect.perfectCount.
        ++perfectChangeCount;
        SoundUtility::Play(GameSound::PerfectChime);
    } else if (judgement == PlayerChangeJudgement::Wrong) {
        SoundUtility::Play(GameSound::WrongBuzz);
    }
    const PerfectChangeHint hint = ApplyPlayerChange(perfect, judgement, rateStep, form != nullptr, RoadEntryCount());
    // Has to come after ApplyPlayerChange, which books the judgement into `perfect`; pushed
    // earlier, the engine would run on the previous rate until the next request.
    PushSpeedUpRate();
    // `form` is used unchecked below, so ApplyPlayerChange, which is told whether one is open,
    // must answer None when there is none.
    switch (hint.kind) {
        case PerfectChangeHint::Kind::Position:
            form->SetChangeCarHintImagePosition(hint.isPerfect, hint.index);
            break;
        case PerfectChangeHint::Kind::Hide:
            form->ChangeCarHintHide();
            break;
        case PerfectChangeHint::Kind::None:
            break;
    }
}

}  // namespace game

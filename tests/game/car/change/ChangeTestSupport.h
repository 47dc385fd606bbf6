#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/TextAsset.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "framework/events/EventComponent.h"
#include "game/car/CarAssembly.h"
#include "game/car/CarEntity.h"
#include "game/car/change/AiCarChangeSystem.h"
#include "game/car/change/PlayerCarChangeSystem.h"
#include "game/car/detectors/CarRoadDetector.h"
#include "game/data/settings/GameSetting.h"
#include "game/data/settings/SettingUtility.h"
#include "game/data/tables/CarTable.h"
#include "game/events/CarEventArgs.h"
#include "game/flow/LevelBuild.h"
#include "game/level/LevelContentSetting.h"
#include "game/level/LevelContentSettingSystem.h"
#include "game/level/LevelRoadSystem.h"
#include "game/level/ParticleEffectSystem.h"
#include "game/level/RoadEntity.h"
#include "game/race/LevelCarSystem.h"
#include "support/RaceWorld.h"

namespace game::testing {

// Road ids of the shipped content: start and finish segments and middle segments by best type.
struct Roads {
    static constexpr int Start = 10;   // SportsCar
    static constexpr int Finish = 20;  // SportsCar
    static constexpr int Highway = 101;
    static constexpr int Rails = 201;
};

// A level of the shipped content built as the level build order does (road, cars, both change
// systems), on the game's entry objects, with the game setting's change tuning under the test's
// control. Frames are the headless race's fixed 1/60 s.
class ChangeFixture : public test::RaceWorld {
protected:
    ChangeFixture() : RaceWorld({.content = test::Content::Shipped, .levelSystems = true}) {}

    void SetUp() override {
        RaceWorld::SetUp();
        gameSetting = *engine::AssetDatabase::Load<GameSetting>("Assets/Game/Setting/GameSetting.asset");
        gameSetting.perfectChangeCarTime = 1.0f;
        gameSetting.perfectChangeCarMaxSpeedUpRate = 0.1f;
        SettingUtility::SetGameSetting(&gameSetting);
        table::CarTable::Parse(engine::AssetDatabase::Load<engine::TextAsset>("Assets/Game/Table/Car.bytes")->bytes());
        level.playerCarStartType = CarType::SportsCar;
        level.npcCarStartType = CarType::SportsCar;
        level.referenceDistance = 1.0e6f;  // smart throughout unless a test says otherwise
        level.stupidNpcChangeCarDistance = 30.0f;
    }

    // A smoke template for the change smoke pool: a short one-shot effect.
    void UseChangeSmoke() {
        engine::ReadContext context;
        smoke = std::make_unique<engine::Prefab>(engine::ObjectTemplate::Parse(
            engine::Json::parse(R"({"name": "ChangeSmoke", "components": [{"type": "ParticleSystem",
                "main": {"duration": 0.3, "loop": false, "playOnAwake": false, "startLifetime": 0.2}}]})"),
            context));
        gameSetting.fxProperty.carTransformFx = smoke.get();
    }

    // Road, cars and both change systems (first cars placed); with `ready`, their ready components.
    void BuildLevel(std::vector<int> roadIds, bool ready = true) {
        level.mainRoadIds = std::move(roadIds);
        SystemBase::Create<ParticleEffectSystem>();
        if (ready) {
            // The game's own level build, without the camera and the forms.
            SystemBase::Create<LevelContentSettingSystem>()->SetLevelContentSetting(&level);
            Await(GameUtility::LoadLevelCarsAsync());
            road = LevelRoadSystem::Get();
            cars = LevelCarSystem::Get();
            player = PlayerCarChangeSystem::Get();
            npc = AiCarChangeSystem::Get();
            return;
        }
        road = LoadLevelRoad(level);
        cars = LoadLevelCars();
        player = SystemBase::Create<PlayerCarChangeSystem>(cars->Race());
        npc = SystemBase::Create<AiCarChangeSystem>(cars->Race());
    }

    // The race start: both sides' race components, and the race running.
    void StartRace() {
        player->ResetPlayerChangeCarTime();
        GameUtility::AddCarGameStartComponents(player->CurrentActiveCar());
        GameUtility::AddCarGameStartComponents(npc->CurrentActiveCar());
        cars->Race()->racing = true;
    }

    RaceContext& Race() const { return *cars->Race(); }
    RoadEntity* RoadAt(int index) const { return road->AllRoadEntities()[static_cast<std::size_t>(index)]; }
    StartRoadEntity* Start() const { return road->StartRoad(); }

    static const RoadEntity* CurrentRoadOf(const CarEntity* car) {
        const auto* detector = car->GetComponent<CarRoadDetector>(CarRoadDetector::UniqueId());
        return detector ? detector->CurrentRoad() : nullptr;
    }

    // Frames until `car()` (re-read every frame: changes swap it) is over road entry `index`.
    template <class Car>
    bool DriveTo(Car car, int index, int maxFrames = 3000) {
        return StepUntil([&] { return CurrentRoadOf(car()) == RoadAt(index); }, maxFrames, kRaceFrame);
    }
    bool DrivePlayerTo(int index) {
        return DriveTo([this] { return player->CurrentActiveCar(); }, index);
    }
    bool DriveNpcTo(int index) {
        return DriveTo([this] { return npc->CurrentActiveCar(); }, index);
    }

    // A tap on the HUD: the request goes through the event bus, delivered in the next frame.
    void Tap(CarType type) {
        eventBus->Fire(this, OnPlayerClickChangeCarEventArgs::Create(type));
        Step(1, kRaceFrame);
    }

    GameSetting gameSetting;
    LevelContentSetting level;
    std::unique_ptr<engine::Prefab> smoke;
    LevelRoadSystem* road = nullptr;
    LevelCarSystem* cars = nullptr;
    PlayerCarChangeSystem* player = nullptr;
    AiCarChangeSystem* npc = nullptr;
};

}  // namespace game::testing

/*
 * Puts two racing cars side by side before a trigger volume, jumps one or both into it and looks
 * at which arrivals the event bus reports and which components each car keeps. The outcome depends
 * on who comes first: a player's arrival leaves the opponent's engine running, while an opponent's
 * arrival ends the drive of both. An arrival needs two frames to be seen here, one for the
 * detector and one for the bus.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "framework/events/EventComponent.h"
#include "game/car/RaceContext.h"
#include "game/car/detectors/CarFinishLineDetector.h"
#include "game/car/detectors/CarRoadDetector.h"
#include "game/car/engine/CarEngine.h"
#include "game/car/engine/CarEngineAfterFinishLine.h"
#include "game/data/settings/GameSetting.h"
#include "game/data/settings/SettingUtility.h"
#include "game/events/CarEventArgs.h"
#include "support/RaceWorld.h"

namespace game {
namespace {

using engine::Vector3;

// The race camera as the finish line sees it.
struct CountingCamera final : IRaceCamera {
    void UpdateRaceCameraTarget() override {}
    void ResetRaceCameraNoise() override { ++resets; }
    // Expected to be 0 after the player comes first and 1 after the opponent does.
    int resets = 0;
};

class CarFinishLineDetectorTest : public test::RaceWorld {
protected:
    // Settings, camera, subscription and road are all in place before the cars are made, since a
    // road detector looks for its road as soon as it is added.
    void SetUp() override {
        RaceWorld::SetUp();
        setting.carFinishSpeedLimit = 50;
        setting.carFinishStopTime = 5;  // the run-outs outlast the tests
        SettingUtility::SetGameSetting(&setting);
        race.raceCamera = &camera;
        race.playerSpeedUpRate = 0.0f;
        eventBus->Subscribe(OnCarReachFinishLineEventArgs::UniqueId(), this, &CarFinishLineDetectorTest::OnFinish);
        // Both segments suit the same type, so no change of road type gets mixed into the results.
        CreateRoad({CarType::SportsCar, CarType::SportsCar});
        engine::GameObject* line = engine::GameObject::Create("FinishVolume");
        line->SetLayer(GameLayer::FinishLine);
        line->transform()->SetPosition(Vector3(0, 1, 180));
        auto* box = line->AddComponent<engine::BoxCollider>();
        // Centred on z = 180 with a depth of 10, the volume reaches from 175 to 185: a car moved
        // to 170 is short of it, one at 180 is inside. Its width of 20 covers both lanes, x = -4
        // and x = 4.
        box->SetSize(Vector3(20, 4, 10));
        box->SetIsTrigger(true);
        // The race gets both cars as well as the fixture, because the arrival of one also changes
        // the components of the other.
        playerCar = race.playerCar = RacingCar(-4, true);
        opponentCar = race.opponentCar = RacingCar(4, false);
    }
    void TearDown() override {
        // The bus was given a pointer to this fixture, so it has to be taken back before the world
        // is torn down and the fixture goes.
        eventBus->Unsubscribe(OnCarReachFinishLineEventArgs::UniqueId(), this, &CarFinishLineDetectorTest::OnFinish);
        RaceWorld::TearDown();
    }

    CarEntity* RacingCar(float x, bool player) {
        CarEntity* car = CreateCar({.position = {x, 1, 100}, .player = player});
        car->SetRace(&race);
        car->AddComponent<CarRoadDetector>();
        car->AddComponent<CarEngine>();
        Attach<CarFinishLineDetector>(car);
        return car;
    }
    // Appends in order of delivery, so the list shows who arrived first as well as who arrived.
    void OnFinish(void*, OnCarReachFinishLineEventArgs& e) { finished.push_back(e.CarEntity()); }

    CountingCamera camera;
    RaceContext race;
    CarEntity* playerCar = nullptr;
    CarEntity* opponentCar = nullptr;

    // A jump that keeps lane and height: the car passes none of the places in between.
    static void MoveTo(CarEntity* car, float z) {
        const Vector3 p = car->Rigidbody()->position();
        car->Rigidbody()->SetPosition(Vector3(p.x, p.y, z));
    }

    // What the race left on a car.
    struct Left {
        // The run-out takes the engine's place on a stopped car, so in these tests exactly one of
        // engine and runOut is expected to be true.
        bool engine, roadDetector, finishDetector, runOut;
    };
    static Left On(const CarEntity* car) {
        return {car->ContainComponent(CarEngine::UniqueId()), car->ContainComponent(CarRoadDetector::UniqueId()),
                car->ContainComponent(CarFinishLineDetector::UniqueId()),
                car->ContainComponent(CarEngineAfterFinishLine::UniqueId())};
    }
    // Compares part by part, so a failure names both the car and the component.
    static void Expect(const Left& actual, const Left& expected, const char* what) {
        EXPECT_EQ(actual.engine, expected.engine) << what << ": engine";
        EXPECT_EQ(actual.roadDetector, expected.roadDetector) << what << ": road detector";
        EXPECT_EQ(actual.finishDetector, expected.finishDetector) << what << ": finish detector";
        EXPECT_EQ(actual.runOut, expected.runOut) << what << ": run-out";
    }

    GameSetting setting;
    std::vector<CarEntity*> finished;
};

TEST_F(CarFinishLineDetectorTest, NothingHappensShortOfTheLine) {
    MoveTo(playerCar, 170);
    // One frame more than an arrival needs to be delivered, so an empty list means silence and not
    // an event still on its way.
    Frames(3);
    EXPECT_FALSE(CarFinishLineDetector::IsCarReachFinishLine(*playerCar));
    EXPECT_TRUE(finished.empty());
    Expect(On(playerCar), {true, true, true, false}, "player");
}

TEST_F(CarFinishLineDetectorTest, ThePlayerFirstStopsOnlyThePlayerAndFreezesTheOpponentsVehicle) {
    MoveTo(playerCar, 180);
    Frames(2);  // the bus delivers in the frame after the detector's
    EXPECT_EQ(finished, std::vector<CarEntity*>{playerCar});
    Expect(On(playerCar), {false, true, false, true}, "player");
    // Losing the road detector is what fixes the opponent's vehicle: its engine and finish
    // detector stay, so it can still drive on and arrive.
    Expect(On(opponentCar), {true, false, true, false}, "opponent drives on, no longer changes");
    EXPECT_EQ(camera.resets, 0);
}

TEST_F(CarFinishLineDetectorTest, TheOpponentFirstStopsBothCars) {
    MoveTo(opponentCar, 180);
    Frames(2);
    EXPECT_EQ(finished, std::vector<CarEntity*>{opponentCar});
    Expect(On(opponentCar), {false, false, false, true}, "opponent");
    // The player's engine is already replaced by the run-out, but its finish detector must stay,
    // or its own arrival below would never be announced.
    Expect(On(playerCar), {false, true, true, true}, "player, still watching the line");
    EXPECT_EQ(camera.resets, 1);

    // The player's own detector still announces its arrival, and the run-out is not doubled.
    MoveTo(playerCar, 180);
    Frames(2);
    EXPECT_EQ(finished, (std::vector<CarEntity*>{opponentCar, playerCar}));
    Expect(On(playerCar), {false, true, false, true}, "player at the line");
}

TEST_F(CarFinishLineDetectorTest, BothInTheVolumeEachAnnouncesItself) {
    MoveTo(playerCar, 180);
    MoveTo(opponentCar, 180);
    Frames(2);
    // The player's event comes first; its car is also the first one made in SetUp.
    EXPECT_EQ(finished, (std::vector<CarEntity*>{playerCar, opponentCar}));
    Expect(On(playerCar), {false, true, false, true}, "player");
    Expect(On(opponentCar), {false, false, false, true}, "opponent");
}

}  // namespace
}  // namespace game

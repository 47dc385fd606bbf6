#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "game/car/RaceContext.h"
#include "game/car/detectors/CarRoadDetector.h"
#include "game/car/engine/CarAngularLimit.h"
#include "game/car/engine/CarEngine.h"
#include "game/car/engine/CarFixedAtStart.h"
#include "game/car/engine/CarFixedInRoadForwardPlane.h"
#include "game/car/engine/CarStopAtStopVolume.h"
#include "game/car/engine/CarStopAtWall.h"
#include "game/car/wheels/CarGroundSurfaceDetector.h"
#include "game/events/CarEventArgs.h"
#include "support/RaceWorld.h"

namespace game {
namespace {

using test::SpeedSet;

constexpr float kFast = 30.0f;  // the test road's fast base speed
constexpr float kSlow = 12.0f;
constexpr float kFullPush = 30000.0f / test::kCarMass * 0.02f;  // m/s one full-force step adds or removes

class CarEngineTest : public test::RaceWorld {
protected:
    // A car of the test's race on the road with the detectors and the engine; no gravity, so only
    // the engine moves it.
    CarEngine* Engine(CarEntity* car) {
        car->SetRace(&race);
        car->AddComponent<CarRoadDetector>();
        car->AddComponent<CarGroundSurfaceDetector>();
        return Attach<CarEngine>(car);
    }

    RaceContext race;
};

TEST_F(CarEngineTest, TheRoadsBestTypeGetsTheFastSetEveryOtherTypeTheSlowSet) {
    const CarSetting* highway = FindCarSetting("Road");
    CreateRoad({CarType::SportsCar, CarType::Train});
    struct Case {
        const char* type;
        float z;
        const CarSpeedProperty* expected;
    } cases[] = {
        {"SportsCarEntity", 50, &highway->FastProperty()},   // sports car on the highway
        {"TrainEntity", 50, &highway->SlowProperty()},       // train on the highway
        {"TrainEntity", 150, &highway->FastProperty()},      // train on the rails
        {"SportsCarEntity", 150, &highway->SlowProperty()},  // sports car on the rails
    };
    for (const Case& c : cases) {
        CarEntity* car = CreateCar({.type = c.type, .position = {0, 1, c.z}});
        EXPECT_EQ(Engine(car)->SpeedProperty(), c.expected) << c.type << " at " << c.z;
    }
}

TEST_F(CarEngineTest, WithoutARoadTheEngineHasNoSetAndDoesNothing) {
    CarEntity* car = CreateCar({.position = {0, 1, -50}});
    car->SetSpeed(5);
    CarEngine* engine = Engine(car);
    EXPECT_EQ(engine->SpeedProperty(), nullptr);
    EXPECT_FALSE(engine->TargetSpeed().has_value());
    Frames(3);
    EXPECT_NEAR(car->Speed(), 5.0f, 1e-3f);
}

TEST_F(CarEngineTest, TheNewRoadEventSwitchesToTheSetOfTheRoadItCarries) {
    const CarSetting* setting = FindCarSetting("Road");
    const CarSetting& rails = AddCarSetting("Rails", SpeedSet(40, 30000), SpeedSet(10, 30000));
    const std::vector<RoadEntity*> road = CreateRoad({CarType::Train});
    RoadEntity* sportsRoad =
        CreateSegment({.bestCarType = CarType::SportsCar, .startZ = 100, .length = 100, .carSetting = "Rails"});
    CarEntity* car = CreateCar({.position = {0, 1, 50}});
    CarEngine* engine = Engine(car);
    EXPECT_EQ(engine->SpeedProperty(), &setting->SlowProperty());
    // The event's road decides, whatever road the detector is over.
    car->FireComponentInnerEvent(nullptr, OnCarReachNewTypeRoadInnerEventArgs::Create(CarType::SportsCar, sportsRoad));
    EXPECT_EQ(engine->SpeedProperty(), &rails.FastProperty());
    car->FireComponentInnerEvent(nullptr, OnCarReachNewTypeRoadInnerEventArgs::Create(CarType::Train, road[0]));
    EXPECT_EQ(engine->SpeedProperty(), &setting->SlowProperty());
    // Detached, it no longer listens.
    car->RemoveComponent(CarEngine::UniqueId());
    car->FireComponentInnerEvent(nullptr, OnCarReachNewTypeRoadInnerEventArgs::Create(CarType::SportsCar, sportsRoad));
    EXPECT_EQ(engine->SpeedProperty(), &setting->SlowProperty());
}

TEST_F(CarEngineTest, CrossingOntoANewTerrainSwitchesTheSet) {
    const CarSetting& rails = AddCarSetting("Rails", SpeedSet(40, 30000), SpeedSet(10, 30000));
    CreateSegment({.bestCarType = CarType::SportsCar, .startZ = 0, .length = 100});
    CreateSegment({.bestCarType = CarType::Train, .startZ = 100, .length = 100, .carSetting = "Rails"});
    CarEntity* sports = CreateCar({.position = {-4, 1, 99}});
    CarEntity* train = CreateCar({.type = "TrainEntity", .position = {4, 1, 99}});
    CarEngine* sportsEngine = Engine(sports);
    CarEngine* trainEngine = Engine(train);
    sports->SetSpeed(100);  // 2 m per step
    train->SetSpeed(100);
    Frames(2);
    EXPECT_EQ(sportsEngine->SpeedProperty(), &rails.SlowProperty());
    EXPECT_EQ(trainEngine->SpeedProperty(), &rails.FastProperty());
}

// One physics step from `speed`: the speed change shows the push (+) or the brake (-).
struct StepCase {
    const char* name;
    bool player;
    std::optional<float> bonus;  // the race's player bonus; none: no player change system
    float speed;
    float expectedChange;
};

TEST_F(CarEngineTest, PushesBelowTheTargetAndBrakesExactlyAtIt) {
    CreateRoad({CarType::SportsCar});
    const StepCase cases[] = {
        {"opponent below the target", false, std::nullopt, 15, kFullPush * 0.5f},
        {"opponent exactly at the target: full brake", false, std::nullopt, kFast, -kFullPush},
        {"opponent above the target: full brake", false, std::nullopt, 35, -kFullPush},
        {"player with no bonus at the target: full brake", true, 0.0f, kFast, -kFullPush},
        {"player with a 1.2x bonus pushed past the base speed", true, 0.2f, kFast, kFullPush * (1 - kFast / 36)},
        {"player exactly at the bonus target: full brake", true, 0.2f, 36, -kFullPush},
        {"player without a change system: brake curve", true, std::nullopt, 15, -kFullPush * 0.5f},
    };
    float x = -8.5f;  // side by side on the 20 m road, never touching
    for (const StepCase& c : cases) {
        race.playerSpeedUpRate = c.bonus;
        CarEntity* car = CreateCar({.position = {x += 2.5f, 1, 20}, .player = c.player});
        Engine(car);
        car->SetSpeed(c.speed);
        Frames(1);
        EXPECT_NEAR(car->Speed() - c.speed, c.expectedChange, 2e-3f) << c.name;
        car->RemoveAllComponents();
        car->SetSpeed(0);
    }
}

TEST_F(CarEngineTest, ABonusPushedIntoTheEngineRaisesItsTargetAtOnce) {
    CreateRoad({CarType::SportsCar});
    race.playerSpeedUpRate = 0.0f;
    CarEntity* car = CreateCar({.position = {0, 1, 20}, .player = true});
    CarEngine* engine = Engine(car);
    EXPECT_FLOAT_EQ(*engine->TargetSpeed(), kFast);
    engine->SetSpeedUpRate(0.2f);  // what the player's change system does after a perfect change
    EXPECT_FLOAT_EQ(*engine->TargetSpeed(), kFast * 1.2f);
    car->SetSpeed(kFast);
    Frames(1);
    EXPECT_GT(car->Speed(), kFast);
}

TEST_F(CarEngineTest, APausedEngineDoesNothingUntilResumed) {
    CreateRoad({CarType::SportsCar});
    CarEntity* car = CreateCar({.position = {0, 1, 20}});
    CarEngine* engine = Engine(car);
    engine->Pause();
    Frames(5);
    EXPECT_NEAR(car->Speed(), 0.0f, 1e-4f);
    engine->Resume();
    Frames(1);
    EXPECT_NEAR(car->Speed(), kFullPush, 1e-3f);
}

TEST_F(CarEngineTest, TheCurvesOfTheSetShapeThePush) {
    CarSpeedProperty fast = SpeedSet(kFast, 30000);
    fast.speedUpCurve = engine::AnimationCurve::Constant(0, 1, 0.25f);    // a quarter push all the way
    fast.speedDownCurve = engine::AnimationCurve::Linear(0, 0.5f, 1, 0);  // half brake at the target
    AddCarSetting("Curved", fast, SpeedSet(kSlow, 30000));
    CreateSegment({.carSetting = "Curved"});
    CarEntity* car = CreateCar({.position = {0, 1, 20}});
    Engine(car);
    car->SetSpeed(kFast - 10);
    Frames(1);
    EXPECT_NEAR(car->Speed(), kFast - 10 + kFullPush * 0.25f, 2e-3f);
    car->SetSpeed(kFast);
    Frames(1);
    EXPECT_NEAR(car->Speed(), kFast - kFullPush * 0.5f, 2e-3f);
}

// The whole drive: the ready set, two seconds on the springs, then the race set. The push fades
// towards the target, so the car closes in from below; a car pushed over it (a lost bonus) loses
// MAXTorqueForce / mass x 0.02 s per step, here 0.64 m/s, 1.6 % of the target.
TEST_F(CarEngineTest, ACarAcceleratesToTheBaseSpeedOfItsSetAndHoldsItWithinTwoPercent) {
    AddCarSetting("Highway", SpeedSet(40, 32 * test::kCarMass), SpeedSet(12, 30000));
    for (int i = 0; i < 6; ++i) {
        CreateSegment({.startZ = i * 100.0f, .length = 100, .carSetting = "Highway"});
    }
    CarEntity* car = CreateCar({.position = {-4, 1.2f, 10}, .wheels = true});
    car->AddComponent<CarRoadDetector>();
    car->AddComponent<CarGroundSurfaceDetector>();
    car->AddComponent<CarFixedAtStart>();
    Attach<CarAngularLimit>(car);
    Frames(100);
    const float restHeight = car->Rigidbody()->position().y;
    EXPECT_NEAR(car->Speed(), 0.0f, 0.01f);
    EXPECT_EQ(car->GroundedWheelCount(), 4);

    CarEngine* engine = car->AddComponent<CarEngine>();
    car->AddComponent<CarFixedInRoadForwardPlane>();
    car->AddComponent<CarStopAtWall>();
    car->AddComponent<CarStopAtStopVolume>();
    car->RemoveComponent(CarFixedAtStart::UniqueId());
    const float target = engine->SpeedProperty()->BaseSpeed();
    ASSERT_FLOAT_EQ(target, 40.0f);

    int frames = 0;
    while (car->Speed() < target * 0.98f && frames < 500) {
        Frames(1);
        ++frames;
    }
    EXPECT_LT(frames, 300) << "reaches 98 % within 6 s";  // 5 time constants of 1.25 s
    float lowest = car->Speed();
    float highest = car->Speed();
    for (int i = 0; i < 200; ++i) {
        Frames(1);
        lowest = std::min(lowest, car->Speed());
        highest = std::max(highest, car->Speed());
    }
    EXPECT_GE(lowest, target * 0.98f);
    EXPECT_LE(highest, target * 1.02f);
    EXPECT_EQ(car->GroundedWheelCount(), 4);
    EXPECT_NEAR(car->Rigidbody()->position().x, -4.0f, 1e-4f);
    EXPECT_NEAR(car->Rigidbody()->position().y, restHeight, 0.05f);

    // Thrown over the target, it is braked back within the band in one step and stays in it.
    car->SetSpeed(target * 1.015f);
    for (int i = 0; i < 100; ++i) {
        Frames(1);
        ASSERT_GE(car->Speed(), target * 0.98f) << "step " << i;
        ASSERT_LE(car->Speed(), target * 1.02f) << "step " << i;
    }
    EXPECT_LT(car->Speed(), target);
}

}  // namespace
}  // namespace game

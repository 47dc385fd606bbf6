#include <gtest/gtest.h>

#include <cmath>

#include "game/car/effects/CarRoadFxEffectUpdater.h"
#include "game/car/engine/CarEngineAfterFinishLine.h"
#include "game/car/engine/CarFixInFinish.h"
#include "game/data/settings/GameSetting.h"
#include "game/data/settings/SettingUtility.h"
#include "support/RaceWorld.h"

namespace game {
namespace {

using engine::Vector3;

class CarFinishRunOutTest : public test::RaceWorld {
protected:
    void SetUp() override {
        RaceWorld::SetUp();
        setting.carFinishSpeedLimit = 20.0f;
        setting.carFinishStopTime = 1.0f;
        SettingUtility::SetGameSetting(&setting);
    }

    // Handed over by address and changed again between cases, so it has to live as long as the
    // test's cars use it.
    GameSetting setting;
};

struct RunOutCase {
    const char* name;
    float speed;        // when the car crosses the line
    float stopTime;     // s
    float runOutSpeed;  // after the cap
    // Stop time divided by the 0.02 s step: 1 s gives 50 and 0.5 s gives 25, whatever the speed.
    int stopFrame;      // the frame whose update reads the speed as zero
};

TEST_F(CarFinishRunOutTest, TheCarSlowsLinearlyToAStopAndIsParkedWhereItStopped) {
    const RunOutCase cases[] = {
        {"over the limit: capped, stops in the stop time", 30, 1.0f, 20, 50},
        {"under the limit: kept", 10, 1.0f, 10, 50},
        {"half the stop time", 20, 0.5f, 20, 25},
        {"running out backwards still stops", -5, 1.0f, -5, 50},
        {"no stop time: stops at once", 12, 0.0f, 12, 1},
    };
    // The cars stand 2.5 m apart, from x -6 to x 4, since earlier ones stay parked in the world
    // while later cases run.
    float x = -8.5f;
    for (const RunOutCase& c : cases) {
        setting.carFinishStopTime = c.stopTime;
        CarEntity* car = CreateCar({.position = {x += 2.5f, 1, 10}});
        // The setting and the effect updater are put on so that there is something to take away:
        // the first goes when the run-out starts, the second once the car has stopped.
        car->SetCarSetting(FindCarSetting("Road"));
        car->AddComponent<CarRoadFxEffectUpdater>();
        car->Rigidbody()->SetVelocity(Vector3(0, -3, c.speed));
        auto* runOut = car->AddComponent<CarEngineAfterFinishLine>();
        EXPECT_EQ(car->CarSetting(), nullptr) << c.name;
        EXPECT_FLOAT_EQ(car->Speed(), c.runOutSpeed) << c.name;
        EXPECT_FLOAT_EQ(car->Rigidbody()->velocity().y, 0.0f) << c.name;  // vertical motion goes too

        // With a stop time of 0 this is infinite, which does no harm as long as that car stops in
        // its first frame and skips the comparison below.
        const float deceleration = std::fabs(c.runOutSpeed) / c.stopTime;
        int frame = 0;
        // The bound of 200 frames makes a car that fails to stop fail the test instead of hanging
        // it.
        while (!runOut->IsStop() && frame < 200) {
            Frames(1);
            ++frame;
            if (!runOut->IsStop()) {
                // The sign of the speed is carried over so that both directions shrink towards
                // zero: after 10 frames 20 m/s has become 16, and -5 has become -4.
                ASSERT_NEAR(car->Speed(), c.runOutSpeed - std::copysign(deceleration * 0.02f * frame, c.runOutSpeed),
                            2e-3f)
                    << c.name << ", frame " << frame;
            }
        }
        EXPECT_NEAR(frame, c.stopFrame, 1) << c.name;  // the last step may land a hair short of zero
        EXPECT_FALSE(car->ContainComponent(CarRoadFxEffectUpdater::UniqueId())) << c.name;
        const Vector3 stoppedAt = car->CachedTransform()->position();

        Frames(1);
        EXPECT_FALSE(car->ContainComponent(CarEngineAfterFinishLine::UniqueId())) << c.name;
        auto* parked = car->GetComponent<CarFixInFinish>(CarFixInFinish::UniqueId());
        ASSERT_NE(parked, nullptr) << c.name;
        EXPECT_EQ(parked->CarLastPos(), stoppedAt) << c.name;
        car->Rigidbody()->SetVelocity(Vector3(0, 0, 3));  // a push changes nothing
        // The parked car must also undo a turn made directly on its transform, not just ignore its
        // velocity.
        car->CachedTransform()->SetRotation(engine::Quaternion::Euler(0, 30, 0));
        Frames(10);
        EXPECT_EQ(car->CachedTransform()->position(), stoppedAt) << c.name;
        EXPECT_EQ(car->CachedTransform()->rotation(), engine::Quaternion::identity()) << c.name;
        EXPECT_EQ(car->Rigidbody()->velocity(), Vector3::zero()) << c.name;
    }
}

TEST_F(CarFinishRunOutTest, TheRunOutCoversHalfTheSpeedTimesTheStopTime) {
    CarEntity* car = CreateCar({.position = {0, 1, 10}});
    car->SetSpeed(20);
    car->AddComponent<CarEngineAfterFinishLine>();
    // 50 frames to stop and one to change components, with a few to spare.
    Frames(60);
    // 20 m/s falling to 0 in 1 s: 10 m, plus the one step taken at full speed.
    EXPECT_NEAR(car->CachedTransform()->position().z - 10, 10.0f, 0.5f);
    EXPECT_TRUE(car->ContainComponent(CarFixInFinish::UniqueId()));
}

// Regression: a car standing at a wall when the other car finished got no deceleration at all, so the
// crumb of speed its wheels give it each step never went and the evaluation waited for ever.
TEST_F(CarFinishRunOutTest, ACarStandingWhenTheRunOutStartsStillComesToRest) {
    CarEntity* car = CreateCar({.position = {0, 1, 10}});
    car->SetSpeed(0);
    car->AddComponent<CarEngineAfterFinishLine>();
    int frame = 0;
    for (; frame < 120 && car->ContainComponent(CarEngineAfterFinishLine::UniqueId()); ++frame) {
        car->Rigidbody()->SetVelocity(Vector3(0, 0, 1e-4f));  // the wheels' nudge against the wall
        Frames(1);
    }
    EXPECT_LT(frame, 10);
    EXPECT_TRUE(car->ContainComponent(CarFixInFinish::UniqueId()));
}

}  // namespace
}  // namespace game

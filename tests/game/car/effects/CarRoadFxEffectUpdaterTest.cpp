#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "game/car/detectors/CarRoadDetector.h"
#include "game/car/effects/CarRoadFxEffectUpdater.h"
#include "support/RaceWorld.h"

namespace game {
namespace {

using test::CarSpec;
using test::Json;

class CarRoadFxEffectUpdaterTest : public test::RaceWorld {
protected:
    // A car whose template fills the named particle slots, and a pair of tyre trails when asked.
    CarEntity* CreateCarWithEffects(const std::string& type, float x, std::vector<std::string> slots, bool trails) {
        CarSpec spec{.type = type, .position = {x, 1.2f, 50}};
        spec.customize = [slots, trails](Json& entity, Json& children) {
            for (const std::string& slot : slots) {
                entity[slot] = {{"path", slot}};
                children.push_back(
                    {{"name", slot},
                     {"components", Json::array({{{"type", "ParticleSystem"}, {"main", {{"playOnAwake", false}}}}})}});
            }
            if (!trails) {
                return;
            }
            entity["tyreTrailFxs"] = Json::array();
            for (const char* trail : {"trailL", "trailR"}) {
                entity["tyreTrailFxs"].push_back({{"path", trail}});
                children.push_back(
                    {{"name", trail}, {"components", Json::array({{{"type", "TrailRenderer"}, {"emitting", false}}})}});
            }
        };
        return CreateCar(spec);
    }

    static engine::ParticleSystem* Fx(CarEntity* car, const std::string& slot) {
        engine::Transform* child = car->transform()->Find(slot);
        return child ? child->gameObject()->GetComponent<engine::ParticleSystem>() : nullptr;
    }
    static engine::TrailRenderer* Trail(CarEntity* car, const std::string& name) {
        return car->transform()->Find(name)->gameObject()->GetComponent<engine::TrailRenderer>();
    }
    static void Place(CarEntity* car, float z) {
        car->Rigidbody()->SetPosition(engine::Vector3(car->Rigidbody()->position().x, 1.2f, z));
    }
};

TEST_F(CarRoadFxEffectUpdaterTest, EffectsFollowTheRoadAndStopWithTheCarsComponents) {
    CreateRoad({CarType::SportsCar, CarType::Train});  // highway z 0..100, rails 100..200
    CarEntity* sportsCar =
        CreateCarWithEffects("SportsCarEntity", -4, {"tailSmokeFx", "tyreSparkFx", "stoneFx", "speedLineFx"}, false);
    CarEntity* train = CreateCarWithEffects("TrainEntity", 4, {"tyreSparkFx", "trainSparkFx", "speedLineFx"}, true);
    for (CarEntity* car : {sportsCar, train}) {
        Attach<CarRoadDetector>(car);
        Attach<CarRoadFxEffectUpdater>(car);
    }
    // On the highway at once: the sports car's tail smoke and speed lines; the train's sparks and
    // tyre trails.
    EXPECT_TRUE(Fx(sportsCar, "tailSmokeFx")->isPlaying());
    EXPECT_TRUE(Fx(sportsCar, "speedLineFx")->isPlaying());
    EXPECT_TRUE(Fx(train, "tyreSparkFx")->isPlaying());
    EXPECT_FALSE(Fx(train, "speedLineFx")->isPlaying());
    EXPECT_TRUE(Trail(train, "trailL")->emitting());
    EXPECT_TRUE(Trail(train, "trailR")->emitting());

    Place(sportsCar, 150);
    Place(train, 150);
    Frames(1);
    // On the rails the wrong vehicle throws stones and sparks; the train shows its rail sparks and
    // speed lines, and its trails stop and are wiped.
    EXPECT_FALSE(Fx(sportsCar, "tailSmokeFx")->isPlaying());
    EXPECT_FALSE(Fx(sportsCar, "speedLineFx")->isPlaying());
    EXPECT_TRUE(Fx(sportsCar, "stoneFx")->isPlaying());
    EXPECT_TRUE(Fx(sportsCar, "tyreSparkFx")->isPlaying());
    EXPECT_TRUE(Fx(train, "trainSparkFx")->isPlaying());
    EXPECT_TRUE(Fx(train, "speedLineFx")->isPlaying());
    EXPECT_FALSE(Fx(train, "tyreSparkFx")->isPlaying());
    EXPECT_FALSE(Trail(train, "trailL")->emitting());
    EXPECT_EQ(Trail(train, "trailL")->positionCount(), 0);

    // Removing the updater (a vehicle change, the car at rest after the finish) stops what it began.
    sportsCar->RemoveComponent(CarRoadFxEffectUpdater::UniqueId());
    Frames(1);
    EXPECT_FALSE(Fx(sportsCar, "stoneFx")->isPlaying());
    EXPECT_FALSE(Fx(sportsCar, "tyreSparkFx")->isPlaying());
}

}  // namespace
}  // namespace game

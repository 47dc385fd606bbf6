/*
 * Steps frames with a marker entity over the player's car and checks where it stands, how it bobs
 * and spins, and what ends when it is hidden. SetUp installs the settings, shows the marker and
 * gives its behaviour the race context. A test then puts a car into that context, and each frame
 * reads the car from it, so a swapped car takes effect on the next step.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Prefab.h"
#include "engine/math/Quaternion.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "game/camera/CarIndicatorEntity.h"
#include "game/camera/PlayerCarIndicatorBehaviour.h"
#include "game/car/CarEntity.h"
#include "game/car/RaceContext.h"
#include "game/core/Exceptions.h"
#include "game/data/settings/GameSetting.h"
#include "game/data/settings/SettingUtility.h"
#include "game/entity/EntityUtility.h"
#include "support/ExpectError.h"
#include "tests/game/level/LevelTestSupport.h"

namespace game::testing {
namespace {

// A car whose marker anchor stands 2 m up, 1 m ahead and 0.7 m to the side of its root.
constexpr const char* kCar = R"({"name": "Car", "components": [{"type": "SportsCarEntity",
    "floatingIndicatorPoint": {"path": "Anchor"}}], "children": [{"name": "Anchor", "localPosition": [0.7, 2, 1]}]})";
// Has no anchor at all, for the error case.
constexpr const char* kBareCar = R"({"name": "BareCar", "components": [{"type": "SportsCarEntity"}]})";

// Holds the settings, the race and a shown marker with its behaviour attached.
class PlayerCarIndicatorTest : public LevelFixture {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        // The settings must be in place before the behaviour is added, since its bob already
        // stands at minus the amplitude before any frame has run. A cycle of 2 s means one second
        // up and one down.
        gameSetting.indicatorProperty = {
            .carIndicator = "Marker", .rotateSpeed = 90, .floatAmplitude = 0.5f, .floatCycle = 2};
        SettingUtility::SetGameSetting(&gameSetting);
        WriteContent("Assets/Game/Entity/CarIndicator/Marker.prefab",
                     R"({"name": "Marker", "components": [{"type": "CarIndicatorEntity"}]})");
        WriteContent("Assets/Game/Car/Car.prefab", kCar);
        WriteContent("Assets/Game/Car/BareCar.prefab", kBareCar);

        engine::Task<CarIndicatorEntity*> show =
            EntityUtility::ShowEntityAsync<CarIndicatorEntity>("CarIndicator/Marker", EntityGroupName::CarIndicator);
        // Showing is asynchronous, so frames are stepped until it completes. A fatal failure in
        // SetUp keeps the test body from running with a null marker.
        ASSERT_TRUE(StepUntil([&] { return show.IsCompleted(); }));
        marker = show.GetResult();
        ASSERT_NE(marker, nullptr);
        behaviour = marker->AddComponent<PlayerCarIndicatorBehaviour>(race);
    }

    static CarEntity* MakeCar(const char* path, const engine::Vector3& position) {
        auto* prefab = engine::AssetDatabase::Load<engine::Prefab>(path);
        auto* car = engine::Instantiate(*prefab)->GetComponent<CarEntity>();
        car->transform()->SetPosition(position);
        return car;
    }

    // Gives write access to the race's own pointer, so assigning a car here is what makes it the
    // player's.
    CarEntity*& PlayerCar() { return race->playerCar; }

    GameSetting gameSetting;
    std::shared_ptr<RaceContext> race = std::make_shared<RaceContext>();
    CarIndicatorEntity* marker = nullptr;
    PlayerCarIndicatorBehaviour* behaviour = nullptr;
};

// Tests the position rule by itself, without frames. In the last row the height is 3 - 0.25 =
// 2.75, the depth 12 comes from the anchor and the side -4 from the root.
TEST_F(PlayerCarIndicatorTest, FollowTakesHeightAndDepthFromTheAnchorAndTheSideFromTheRoot) {
    const struct {
        engine::Vector3 root, anchor;
        float offset;
        engine::Vector3 expected;
    } cases[] = {
        {{0, 0, 0}, {0, 2, 0}, 0.0f, {0, 2, 0}},
        {{3, 0, 50}, {3.7f, 2, 51}, 0.5f, {3, 2.5f, 51}},  // a leaning car: the anchor's x is not used
        {{-4, 1, 10}, {-4, 3, 12}, -0.25f, {-4, 2.75f, 12}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PlayerCarIndicatorBehaviour::FollowPosition(c.root, c.anchor, c.offset), c.expected);
    }
}

// Runs one full cycle, 120 frames of 1/60 s. The anchor is 2 m up, so with an amplitude of 0.5 the
// height must move between 1.5 and 2.5. In 2 s at 90 degrees per second the marker turns 180
// degrees.
TEST_F(PlayerCarIndicatorTest, MarkerBobsBetweenAmplitudesOneWayPerHalfCycleOverThePlayersCar) {
    PlayerCar() = MakeCar("Assets/Game/Car/Car.prefab", {3, 0, 50});
    EXPECT_EQ(behaviour->FloatOffset(), -0.5f);  // the bob starts at the bottom
    // Both start outside the possible range, so the first frame replaces them.
    float lowest = 10.0f;
    float highest = -10.0f;
    engine::Transform* placed = marker->transform();
    for (int frame = 1; frame <= 120; ++frame) {
        Step(1, 1.0 / 60.0);
        const engine::Vector3 p = placed->position();
        EXPECT_FLOAT_EQ(p.x, 3.0f);   // the car root's side
        EXPECT_FLOAT_EQ(p.z, 51.0f);  // the anchor's depth
        lowest = std::min(lowest, p.y);
        highest = std::max(highest, p.y);
        if (frame == 60) {
            EXPECT_NEAR(behaviour->FloatOffset(), 0.5f, 1e-3f);  // up in one second
        }
    }
    EXPECT_NEAR(behaviour->FloatOffset(), -0.5f, 1e-3f);  // and down in the next
    // The loose checks show that the bob reaches both ends, the tight ones below that it never
    // goes past them.
    EXPECT_NEAR(lowest, 1.5f, 0.02f);
    EXPECT_NEAR(highest, 2.5f, 0.02f);
    EXPECT_GE(lowest, 1.5f - 1e-4f);
    EXPECT_LE(highest, 2.5f + 1e-4f);
    // It spins at 90 degrees per second about world up.
    EXPECT_NEAR(behaviour->RotateAngle(), 180.0f, 1e-2f);
    // Compares the angle between the two rotations, not their components, as a quaternion and its
    // negative stand for the same rotation.
    EXPECT_LT(
        engine::Quaternion::Angle(placed->rotation(), engine::Quaternion::AngleAxis(180.0f, engine::Vector3::up())),
        0.1f);
}

// Without a car the position is left alone while the spin goes on: 30 frames are 0.5 s, which
// gives 45 degrees.
TEST_F(PlayerCarIndicatorTest, MarkerSpinsInPlaceWithoutACarAndJumpsToTheNewCarAfterAChange) {
    marker->transform()->SetPosition({7, 7, 7});
    Step(30);
    EXPECT_EQ(marker->transform()->position(), engine::Vector3(7, 7, 7));
    EXPECT_NEAR(behaviour->RotateAngle(), 45.0f, 1e-2f);

    PlayerCar() = MakeCar("Assets/Game/Car/Car.prefab", {0, 0, 10});
    Step();
    EXPECT_FLOAT_EQ(marker->transform()->position().z, 11.0f);
    // The new car is 190 m further on, and one frame must be enough, so the marker does not glide
    // there. Its x is the root's -4, not the anchor's -3.3.
    PlayerCar() = MakeCar("Assets/Game/Car/Car.prefab", {-4, 0, 200});
    Step();
    EXPECT_FLOAT_EQ(marker->transform()->position().x, -4.0f);
    EXPECT_FLOAT_EQ(marker->transform()->position().z, 201.0f);
}

// Calls the update directly, so the exception comes straight back to the test.
TEST_F(PlayerCarIndicatorTest, ACarWithoutAnAnchorRaisesTheError) {
    PlayerCar() = MakeCar("Assets/Game/Car/BareCar.prefab", {0, 0, 0});
    test::ExpectThrowWithMessage<GameLogicException>([&] { behaviour->OnEntityUpdate(0.1f, 0.1f); },
                                                     "车辆" + PlayerCar()->Name() + "没有设置FloatingIndicatorPoint");
}

TEST_F(PlayerCarIndicatorTest, HidingTheMarkerDropsItsBehaviourAndStopsTheBob) {
    // The id is read before hiding, because hiding takes the behaviour off the marker. The bob is
    // a tween with the behaviour as its target, and it must end as well, or it would go on driving
    // a component that is no longer attached.
    const int id = behaviour->ID();
    EXPECT_TRUE(engine::Tweens::IsTweeningTarget(behaviour));
    EntityUtility::HideEntity(marker);
    EXPECT_FALSE(marker->ContainComponent(id));
    EXPECT_FALSE(engine::Tweens::IsTweeningTarget(behaviour));
}

}  // namespace
}  // namespace game::testing

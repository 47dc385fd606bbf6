/*
 * Pins the rules of two obstacles without any shipped content, on bare objects that get just the
 * component under test. For brick walls it checks how a brick's launch velocity depends on the
 * angle between its direction from the hit point and +Z. For crops it checks which state changes
 * are accepted and which are ignored. Both tests reset the engine's global state at the start and
 * the end, so no object passes from one to the other.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GlobalState.h"
#include "engine/math/Vector3.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Animator.h"
#include "engine/scene/GameObject.h"
#include "game/level/BrickWallRoadElement.h"
#include "game/level/CropsBehaviour.h"
#include "game/level/FinishRoadBanner.h"

namespace game {
namespace {

using engine::Vector3;

TEST(ObstacleElementsTest, BricksAheadKeepTheirLineAndBricksToTheSideArePulledOntoTheCone) {
    engine::ResetGlobalState();
    auto* wall = engine::GameObject::Create("Wall")->AddComponent<BrickWallRoadElement>();
    const Vector3 hit(0, 1, 0);
    // Straight ahead: k = curve(1) = 1 and the direction stays +Z.
    const Vector3 ahead = wall->LaunchVelocity(Vector3(0, 1, 2), hit, 8.0f);
    EXPECT_NEAR(ahead.z, 8.0f, 1e-4f);
    EXPECT_NEAR(ahead.x, 0.0f, 1e-4f);
    // 90 degrees to the side: k = curve(0) = 0 (the default curve) and the direction is pulled to 60
    // degrees off +Z; with a curve that is 1 everywhere the pulled direction shows.
    EXPECT_NEAR(wall->LaunchVelocity(Vector3(3, 1, 0), hit, 8.0f).magnitude(), 0.0f, 1e-5f);
    // Called directly because the zero speed above hides the direction. At 60 degrees off +Z a
    // unit vector has z = cos 60 = 0.5, and the positive x shows that the brick stays on its own
    // side.
    const Vector3 side = BrickWallRoadElement::PullIntoCone(Vector3(1, 0, 0), 60.0f);
    EXPECT_NEAR(Vector3::Angle(side, Vector3::forward()), 60.0f, 0.01f);
    EXPECT_GT(side.x, 0.0f);
    EXPECT_NEAR(side.magnitude(), 1.0f, 1e-4f);
    // This direction is 30 degrees off +Z, inside the cone of 60, and must come back unchanged.
    EXPECT_EQ(BrickWallRoadElement::PullIntoCone(Vector3(0, 0.5f, 0.866f), 60.0f), Vector3(0, 0.5f, 0.866f));
    engine::ResetGlobalState();
}

TEST(ObstacleElementsTest, CropStatesMoveOnlyFromTheStateEachRuleNames) {
    engine::ResetGlobalState();
    engine::GameObject* object = engine::GameObject::Create("Crop");
    auto* crop = object->AddComponent<CropsBehaviour>();
    crop->Harvested();
    EXPECT_EQ(crop->CurrentStatus(), CropsStatus::Harvested);
    crop->CrushDown();
    EXPECT_EQ(crop->CurrentStatus(), CropsStatus::Harvested) << "a harvested crop is not flattened";
    // Reset leads out of the harvested state, which CrushDown just failed to leave.
    crop->Reset();
    EXPECT_EQ(crop->CurrentStatus(), CropsStatus::Normal);
    crop->CrushDown();
    crop->Harvested();
    EXPECT_EQ(crop->CurrentStatus(), CropsStatus::CrushDown) << "a flattened crop is not harvested";
    crop->ResetFromCrushDown();
    EXPECT_EQ(crop->CurrentStatus(), CropsStatus::Normal);
    // Repeated on a crop that is already Normal: the call has no crushed state to undo and must
    // leave the status as it is.
    crop->ResetFromCrushDown();
    EXPECT_EQ(crop->CurrentStatus(), CropsStatus::Normal);
    engine::ResetGlobalState();
}

}  // namespace
}  // namespace game

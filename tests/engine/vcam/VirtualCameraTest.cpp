/*
 * Drives a CameraBrain on a real Camera with virtual cameras and checks which one it follows, how
 * it blends between them and where a shot's body puts the picture. These tests set priorities,
 * targets and offsets first, then run MainLoop::Step and read the brain's transform or camera,
 * which hold the resulting view. Two further tests evaluate SmoothPath and NoiseProfile directly,
 * without running a frame.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/GlobalState.h"
#include "engine/core/MainLoop.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/vcam/CameraBrain.h"
#include "engine/vcam/NoiseProfile.h"
#include "engine/vcam/SmoothPath.h"
#include "engine/vcam/VirtualCamera.h"

namespace engine {
namespace {

class VirtualCameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGlobalState();
        GameObject* real = GameObject::Create("real");
        real->AddComponent<Camera>();
        brain = real->AddComponent<CameraBrain>();
    }
    void TearDown() override { ResetGlobalState(); }

    // Makes a shot that stays where it is placed: body None leaves the position to the object's
    // own transform. Tests that need a moving shot replace the body afterwards.
    static VirtualCamera* Shot(const char* name, const Vector3& position, int priority) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(position);
        auto* shot = go->AddComponent<VirtualCamera>();
        shot->body = CameraBody::None;
        shot->SetPriority(priority);
        return shot;
    }

    CameraBrain* brain = nullptr;
};

TEST_F(VirtualCameraTest, TheHighestPriorityIsLiveAndTheLatestRaisedWinsATie) {
    VirtualCamera* a = Shot("a", {0, 0, 0}, 10);
    VirtualCamera* b = Shot("b", {5, 0, 0}, 10);
    MainLoop::Step(1);
    EXPECT_EQ(brain->activeVirtualCamera(), b);
    a->SetPriority(10);  // not a rise
    MainLoop::Step(1);
    EXPECT_EQ(brain->activeVirtualCamera(), b);
    b->SetPriority(0);
    a->SetPriority(100);
    MainLoop::Step(1);
    EXPECT_EQ(brain->activeVirtualCamera(), a);
}

TEST_F(VirtualCameraTest, BlendsFollowTheDefaultBlendsCurve) {
    VirtualCamera* a = Shot("a", {0, 0, 0}, 10);
    VirtualCamera* b = Shot("b", {10, 0, 0}, 0);
    brain->defaultBlend = {BlendStyle::Linear, 1.0f};
    MainLoop::Step(1);
    b->SetPriority(20);
    MainLoop::Step(30);  // half a second into the one-second blend
    EXPECT_TRUE(brain->isBlending());
    // Half of the way from x = 0 to x = 10; the tolerance allows for being one frame early or
    // late, since a frame moves the camera 10 / 60, about 0.17.
    EXPECT_NEAR(brain->transform()->position().x, 5.0f, 0.2f);
    MainLoop::Step(40);
    EXPECT_FALSE(brain->isBlending());
    EXPECT_EQ(brain->transform()->position(), Vector3(10, 0, 0));
    // A cut ignores its duration of one second, so a single step must arrive.
    brain->defaultBlend = {BlendStyle::Cut, 1.0f};
    a->SetPriority(30);
    MainLoop::Step(1);
    EXPECT_EQ(brain->transform()->position(), Vector3(0, 0, 0));
    EXPECT_FLOAT_EQ(CameraBlendDefinition::Weight(BlendStyle::EaseInOut, 0.5f), 0.5f);
    EXPECT_LT(CameraBlendDefinition::Weight(BlendStyle::EaseIn, 0.5f), 0.5f);
}

// The race's finish: the follow shot behind the car hands over to a dolly that starts ahead of it
// looking back, while the car brakes from race speed. The car must stay in the picture throughout.
TEST_F(VirtualCameraTest, ABlendBetweenTwoShotsAimedAtAMovingCarKeepsTheCarInView) {
    GameObject* car = GameObject::Create("car");
    VirtualCamera* follow = Shot("follow", {0, 0, 0}, 10);
    follow->body = CameraBody::Transposer;
    follow->followOffset = {2.6f, 10.5f, -17.0f};
    follow->damping = {0.25f, 0.6f, 0.12f};
    follow->trackedObjectOffset = {2.6f, -1.0f, 15.0f};
    follow->aimDamping = 0.08f;
    follow->SetFollow(car->transform());
    follow->SetLookAt(car->transform());
    GameObject* track = GameObject::Create("track");
    // Parented to the car, so the waypoints travel with it.
    track->transform()->SetParent(car->transform());
    auto* path = track->AddComponent<SmoothPath>();
    path->waypoints = {{-7, 2.2f, -9}, {-9, 2.6f, -1}, {-6, 2.2f, 6}, {0, 1.8f, 9.5f}};
    VirtualCamera* finish = Shot("finish", {0, 0, 0}, 0);
    finish->body = CameraBody::TrackedDolly;
    finish->path = path;
    // With four waypoints on an open path this is 3, the last one, 9.5 ahead of the car.
    finish->pathPosition = path->MaxPosition();
    finish->trackedObjectOffset = {0, 0.6f, 0};
    finish->aimDamping = 0.1f;
    finish->fieldOfView = 50.0f;
    finish->SetLookAt(car->transform());
    brain->defaultBlend = {BlendStyle::EaseInOut, 1.0f};

    const float dt = 1.0f / 60.0f;
    float z = 0.0f;
    float speed = 40.0f;
    auto drive = [&] {
        z += speed * dt;
        car->transform()->SetPosition({-4.0f, 0.5f, z});
        MainLoop::Step(1, dt);
    };
    // One second at full speed lets the damped follow shot settle behind the car before the
    // handover.
    for (int i = 0; i < 60; ++i) {
        drive();
    }
    finish->SetPriority(20);
    const Camera* camera = brain->GetComponent<Camera>();
    for (int frame = 0; frame < 180; ++frame) {
        // Loses 0.25 per frame, so the car stops after about 160 of the 180 frames; max keeps it
        // from rolling back.
        speed = std::max(0.0f, speed - 15.0f * dt);
        // At this rate the whole path takes four seconds, so these three seconds bring the dolly
        // from 3 to about 0.75.
        finish->pathPosition = std::max(0.0f, finish->pathPosition - path->MaxPosition() * dt / 4.0f);
        drive();
        const Vector3 seen = camera->WorldToViewportPoint(car->transform()->position());
        // Depth is checked too because a point behind the camera can still project to x and y
        // between 0 and 1.
        EXPECT_GT(seen.z, 0.0f) << "frame " << frame;
        EXPECT_TRUE(seen.x > 0.0f && seen.x < 1.0f && seen.y > 0.0f && seen.y < 1.0f)
            << "frame " << frame << ": the car at " << seen.x << ", " << seen.y;
    }
    EXPECT_FALSE(brain->isBlending());
}

TEST_F(VirtualCameraTest, TheTransposerKeepsItsOffsetInTheTargetsHeadingAndLooksAtIt) {
    GameObject* car = GameObject::Create("car");
    car->transform()->SetPositionAndRotation({0, 0, 50}, Quaternion::Euler(10, 90, 0));  // pitched, facing +X
    VirtualCamera* shot = Shot("follow", {0, 0, 0}, 10);
    shot->body = CameraBody::Transposer;
    shot->followOffset = {0, 5, -10};
    shot->SetFollow(car->transform());
    shot->SetLookAt(car->transform());
    MainLoop::Step(1);
    const Vector3 p = brain->transform()->position();
    // The offset (0, 5, -10) turned by yaw 90 alone is (-10, 5, 0), which is added to the car's
    // (0, 0, 50).
    EXPECT_NEAR(p.x, -10.0f, 1e-3f);  // behind a car facing +X, pitch ignored
    EXPECT_NEAR(p.y, 5.0f, 1e-3f);
    EXPECT_NEAR(p.z, 50.0f, 1e-3f);
    const Vector3 forward = brain->transform()->forward();
    // From (-10, 5, 50) to the car's origin the direction is (10, -5, 0), about (0.89, -0.45, 0)
    // when normalised.
    EXPECT_GT(forward.x, 0.8f);
    EXPECT_LT(forward.y, 0.0f);
}

TEST_F(VirtualCameraTest, SmoothPathsPassThroughTheirWaypointsAndClamp) {
    auto* path = GameObject::Create("path")->AddComponent<SmoothPath>();
    path->waypoints = {{0, 0, 0}, {0, 0, 10}, {10, 0, 10}};
    path->transform()->SetPosition({0, 1, 0});
    // Positions count waypoints from 0, so three of them end at 2; anything beyond either end
    // gives the end point, raised by 1 through the path object's position.
    EXPECT_FLOAT_EQ(path->MaxPosition(), 2.0f);
    EXPECT_EQ(path->EvaluatePosition(1.0f), Vector3(0, 1, 10));
    EXPECT_EQ(path->EvaluatePosition(5.0f), Vector3(10, 1, 10));
    EXPECT_EQ(path->EvaluatePosition(-1.0f), Vector3(0, 1, 0));
    path->looped = true;
    // Closing the loop adds a segment from the last waypoint to the first, so the length is 3 and
    // 3.5 wraps to 0.5.
    EXPECT_FLOAT_EQ(path->StandardizePosition(3.5f), 0.5f);
}

TEST_F(VirtualCameraTest, NoiseIsSmoothBoundedAndScaledByItsGains) {
    NoiseProfile profile;
    profile.positionY = {{2.0f, 0.5f}};
    Vector3 p, r, previous;
    float largest = 0.0f;
    for (int i = 0; i <= 200; ++i) {
        profile.Evaluate(static_cast<float>(i) / 100.0f, 1.0f, 1.0f, 0.0f, p, r);
        largest = std::max(largest, std::abs(p.y));
        if (i > 0) {
            EXPECT_LT(std::abs(p.y - previous.y), 0.1f);
        }
        previous = p;
    }
    // Without a lower bound, noise stuck at zero would pass the other checks.
    EXPECT_GT(largest, 0.05f);
    EXPECT_LE(largest, 1.0f);
    profile.Evaluate(0.37f, 0.0f, 1.0f, 0.0f, p, r);
    EXPECT_EQ(p, Vector3::zero());
}

}  // namespace
}  // namespace engine

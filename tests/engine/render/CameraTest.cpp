/*
 * Checks how a camera turns its viewport rectangle and its target into a pixel size, and how
 * world, viewport and screen points convert into each other. The fixture resets the engine's
 * global state around each case, because the screen size and the scene objects live there and
 * would leak into the next test. The camera starts with default settings, and each case changes
 * just what it needs. A last test without the fixture covers the screen size itself, so it does
 * its own resets.
 */
#include <gtest/gtest.h>

#include "engine/core/GlobalState.h"
#include "engine/core/Screen.h"
#include "engine/math/MathTestUtil.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/GameObject.h"

namespace engine {
namespace {

using mathtest::Near;

class CameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGlobalState();
        camera = GameObject::Create("cam")->AddComponent<Camera>();
    }
    void TearDown() override { ResetGlobalState(); }

    Camera* camera = nullptr;
};

TEST_F(CameraTest, PixelSizeFollowsTheScreenAndTheViewport) {
    EXPECT_EQ(camera->pixelWidth(), Screen::kDefaultWidth);
    EXPECT_EQ(camera->pixelHeight(), Screen::kDefaultHeight);
    Screen::SetResolution(1000, 800);
    // The rectangle is in fractions of the screen: x starts at 0.25 * 1000 = 250 and the width is
    // 0.5 * 1000 = 500.
    camera->SetRect(Rect(0.25f, 0.0f, 0.5f, 1.0f));
    EXPECT_EQ(camera->pixelWidth(), 500);
    EXPECT_EQ(camera->pixelHeight(), 800);
    EXPECT_EQ(camera->pixelRect(), Rect(250, 0, 500, 800));
}

TEST_F(CameraTest, WorldToViewportPointAcrossProjections) {
    camera->transform()->SetPosition(Vector3(0, 0, -10));
    Screen::SetResolution(800, 800);
    struct Case {
        bool orthographic;
        Vector3 world;
        Vector3 viewport;
    };
    // The z of a viewport point is the distance in front of the camera, so with the camera at z =
    // -10 a world z of 3 gives 13. The screen is square, so width and height share one half
    // extent: about 5.77 at depth 10 in perspective, 5 at any depth in orthographic. In the last
    // row x = -2.5 gives 0.5 - 2.5 / 10 = 0.25.
    const Case cases[] = {
        {false, {0, 0, 0}, {0.5f, 0.5f, 10}},                  // on the axis: the centre
        {false, {10 * 0.57735027f, 0, 0}, {1.0f, 0.5f, 10}},   // tan(30 deg) * 10: right edge
        {false, {0, -10 * 0.57735027f, 0}, {0.5f, 0.0f, 10}},  // bottom edge
        {true, {5, 5, 3}, {1.0f, 1.0f, 13}},                   // size 5: top-right corner
        {true, {-2.5f, 0, -5}, {0.25f, 0.5f, 5}},
    };
    for (const Case& c : cases) {
        camera->SetOrthographic(c.orthographic);
        EXPECT_TRUE(Near(camera->WorldToViewportPoint(c.world), c.viewport, 1e-3f)) << c.world.x;
        // The way back lands on the same world point.
        EXPECT_TRUE(Near(camera->ViewportToWorldPoint(c.viewport), c.world, 1e-3f)) << c.world.x;
    }
}

TEST_F(CameraTest, ScreenPointsAreInPixelsOfTheViewportOnTheTarget) {
    Screen::SetResolution(1000, 500);
    camera->SetRect(Rect(0.5f, 0.0f, 0.5f, 1.0f));
    // The viewport covers the right half of the screen, so x = 500 + 0.5 * 500 = 750 and y = 0.5 *
    // 500 = 250. The depth passes through unchanged.
    const Vector3 screen = camera->ViewportToScreenPoint(Vector3(0.5f, 0.5f, 7));
    EXPECT_TRUE(Near(screen, Vector3(750, 250, 7)));
    EXPECT_TRUE(Near(camera->ScreenToViewportPoint(screen), Vector3(0.5f, 0.5f, 7)));
    camera->transform()->SetPosition(Vector3(0, 0, -10));
    EXPECT_TRUE(Near(camera->WorldToScreenPoint(Vector3::zero()), Vector3(750, 250, 10)));
}

TEST_F(CameraTest, TargetTextureSetsThePixelSizeUntilItIsDestroyed) {
    RenderTexture* target = RenderTexture::New(64, 32);
    camera->SetTargetTexture(target);
    EXPECT_EQ(camera->targetTexture(), target);
    EXPECT_EQ(camera->pixelWidth(), 64);
    EXPECT_EQ(camera->pixelHeight(), 32);
    // The camera is not told to drop the texture; its getter must report null by itself and the
    // size must fall back to the screen.
    RenderTexture::Destroy(target);
    EXPECT_EQ(camera->targetTexture(), nullptr);
    EXPECT_EQ(camera->pixelWidth(), Screen::kDefaultWidth);
}

TEST_F(CameraTest, ViewIgnoresTheTransformScale) {
    camera->transform()->SetPosition(Vector3(0, 0, -10));
    camera->transform()->SetLocalScale(Vector3(3, 3, 3));
    // If the scale of 3 entered the view matrix, the depth would come out as 10 / 3.
    EXPECT_TRUE(Near(camera->WorldToViewportPoint(Vector3::zero()), Vector3(0.5f, 0.5f, 10)));
}

TEST(ScreenTest, ResolutionResetsTheSafeAreaAndGlobalResetRestoresDefaults) {
    ResetGlobalState();
    EXPECT_EQ(Screen::safeArea(), Rect(0, 0, 540, 960));
    Screen::SetSafeArea(Rect(0, 40, 540, 880));
    Screen::SetResolution(1080, 1920);
    EXPECT_EQ(Screen::safeArea(), Rect(0, 0, 1080, 1920));
    // Sizes below one pixel are raised to 1, for zero and negative input alike.
    Screen::SetResolution(0, -5);
    EXPECT_EQ(Screen::width(), 1);
    EXPECT_EQ(Screen::height(), 1);
    ResetGlobalState();
    EXPECT_EQ(Screen::width(), 540);
    EXPECT_EQ(Screen::height(), 960);
}

}  // namespace
}  // namespace engine

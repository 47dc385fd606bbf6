/*
 * Checks how a RectTransform derives its rectangle and position from its anchors, pivot and size
 * delta together with the parent's rectangle, and how screen points map into it. The fixture nests
 * a child rectangle in a 400 x 200 canvas object, and one test swaps that parent to see that the
 * remembered parent rectangle is looked up anew. The last test is about Graphic and uses no
 * fixture, so it resets the global state itself.
 */
#include <gtest/gtest.h>

#include "engine/core/GlobalState.h"
#include "engine/core/MainLoop.h"
#include "engine/core/Screen.h"
#include "engine/math/MathTestUtil.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

using mathtest::Near;

class RectTransformTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGlobalState();
        GameObject* canvas = GameObject::Create("canvas");
        parent = canvas->AddComponent<RectTransform>();
        parent->SetSizeDelta(Vector2(400, 200));
        GameObject* child = GameObject::Create("child");
        child->transform()->SetParent(canvas->transform(), false);
        rt = child->AddComponent<RectTransform>();
    }
    void TearDown() override { ResetGlobalState(); }

    RectTransform* parent = nullptr;
    RectTransform* rt = nullptr;
};

TEST_F(RectTransformTest, RectGrowsWithTheAnchorSpanAroundThePivot) {
    // Size is anchor span times parent size plus size delta: 1 * 400 - 20 = 380 and 0.5 * 200 + 10
    // = 110. The lower corner is minus pivot times size, here (0, -110).
    rt->SetSizeDelta(Vector2(-20, 10));
    rt->SetAnchorMin(Vector2(0, 0));
    rt->SetAnchorMax(Vector2(1, 0.5f));
    rt->SetPivot(Vector2(0, 1));
    // 400 - 20 wide, 100 + 10 high, hanging below and right of the pivot.
    EXPECT_EQ(rt->rect(), Rect(0, -110, 380, 110));
}

TEST_F(RectTransformTest, AnchoredPositionIsMeasuredFromTheAnchorReferencePoint) {
    rt->SetAnchorMin(Vector2(1, 1));
    rt->SetAnchorMax(Vector2(1, 1));
    rt->SetAnchoredPosition(Vector2(-10, -5));
    // The parent's top-right corner is (200, 100) around its centred pivot.
    EXPECT_TRUE(Near(rt->transform()->localPosition(), Vector3(190, 95, 0)));
    rt->SetAnchorMin(Vector2(0, 0));
    rt->SetAnchorMax(Vector2(0, 0));
    EXPECT_TRUE(Near(rt->anchoredPosition(), Vector2(-10, -5))) << "anchor changes keep it";
    // The reference point is now the bottom-left corner (-200, -100), so the unchanged offset
    // lands at (-210, -105).
    EXPECT_TRUE(Near(rt->transform()->localPosition(), Vector3(-210, -105, 0)));
}

// The parent's rectangle is remembered between layouts: a new parent, a parent's rectangle added,
// destroyed or freed, each is seen at the next question.
TEST_F(RectTransformTest, TheParentRectangleFollowsReparentingAndItsComponentsComingAndGoing) {
    EXPECT_EQ(rt->parentRect(), parent);
    EXPECT_EQ(rt->rect().size(), Vector2(100, 100));
    GameObject* plain = GameObject::Create("plain");
    rt->transform()->SetParent(plain->transform(), false);
    EXPECT_EQ(rt->parentRect(), nullptr);
    auto* added = plain->AddComponent<RectTransform>();
    EXPECT_EQ(rt->parentRect(), added);
    Destroy(added);
    EXPECT_EQ(rt->parentRect(), nullptr) << "a destroyed rectangle is no parent";
    // The answer must be the same right after Destroy and after a frame has run.
    MainLoop::Step(1);
    EXPECT_EQ(rt->parentRect(), nullptr);
    rt->transform()->SetParent(parent->transform(), false);
    rt->SetAnchorMax(Vector2(1, 1));
    rt->SetAnchorMin(Vector2(0, 0));
    // The size delta is still 100 x 100, which the stretched anchors add to the parent's size.
    EXPECT_EQ(rt->rect().size(), Vector2(500, 300)) << "stretched over the 400 x 200 parent";
    parent->SetSizeDelta(Vector2(200, 100));
    EXPECT_EQ(rt->rect().size(), Vector2(300, 200));
}

TEST_F(RectTransformTest, ScreenPointToLocalPointOverlayAndCamera) {
    parent->transform()->SetPosition(Vector3(270, 480, 0));
    Vector2 local;
    // With a null camera the screen point is taken as a world position, so (300, 500) - (270, 480)
    // leaves (30, 20).
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(parent, Vector2(300, 500), nullptr, local));
    EXPECT_TRUE(Near(local, Vector2(30, 20)));

    // A camera 10 in front of the rectangle's plane.
    Camera* camera = GameObject::Create("cam")->AddComponent<Camera>();
    camera->transform()->SetPosition(Vector3(270, 480, -10));
    // Projecting a known world point first keeps the test free of pixel numbers; it lies (5, -10)
    // from the centre, and the looser tolerance covers the trip through the projection and back.
    const Vector3 screen = camera->WorldToScreenPoint(Vector3(275, 470, 0));
    ASSERT_TRUE(
        RectTransformUtility::ScreenPointToLocalPointInRectangle(parent, Vector2(screen.x, screen.y), camera, local));
    EXPECT_TRUE(Near(local, Vector2(5, -10), 1e-2f));

    camera->transform()->SetRotation(Quaternion::Euler(0, 90, 0));  // looking along the plane
    // The viewing ray runs along +X at z = -10 and never meets the plane z = 0, so there is no
    // local point to give.
    EXPECT_FALSE(RectTransformUtility::ScreenPointToLocalPointInRectangle(parent, Vector2(270, 480), camera, local));
}

TEST(GraphicTest, ColorStartsWhite) {
    ResetGlobalState();
    Graphic* g = GameObject::Create("g")->AddComponent<Graphic>();
    EXPECT_EQ(g->color(), Color::white());
    g->SetColor(Color::red());
    EXPECT_EQ(g->color(), Color::red());
    ResetGlobalState();
}

}  // namespace
}  // namespace engine

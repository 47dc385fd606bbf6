/*
 * Scrolls a tall list inside a masked window with simulated drags, and checks where the content
 * ends up. Pointer events move the content, while MainLoop::Step supplies the frames that measure
 * velocity, coast and spring back. Offsets are in canvas units, twice the pixel distance: 0 shows
 * the top of the list and 2000 - 800 = 1200 its end.
 */
#include <gtest/gtest.h>

#include "engine/core/GlobalState.h"
#include "engine/core/MainLoop.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiTestCanvas.h"

namespace engine {
namespace {

class ScrollRectTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGlobalState();
        Canvas* canvas = uitest::MakeCanvas();
        // A 600 x 800 window over a 2000-high list hanging from its top edge.
        RectTransform* view = uitest::MakeRect("View", canvas->transform(), Vector2(0, 0), Vector2(600, 800));
        view->gameObject()->AddComponent<Image>();
        view->gameObject()->AddComponent<RectMask2D>();
        content = uitest::MakeRect("Content", view->transform(), Vector2(0, 0), Vector2(600, 2000));
        content->SetAnchorMin(Vector2(0.5f, 1));
        content->SetAnchorMax(Vector2(0.5f, 1));
        // With anchors and pivot all on the top edge, an anchored y of 0 lines the content up with
        // the window's top, and positive values scroll further down the list.
        content->SetPivot(Vector2(0.5f, 1));
        content->SetAnchoredPosition(Vector2::zero());
        scroll = view->gameObject()->AddComponent<ScrollRect>();
        scroll->SetContent(content);
        scroll->SetHorizontal(false);
    }
    void TearDown() override { ResetGlobalState(); }

    // A drag upward by `pixels` over `frames` frames, then release.
    void Fling(float pixels, int frames) {
        const Vector2 start(270, 400);
        EventSystem::PointerDown(0, start);
        for (int i = 1; i <= frames; ++i) {
            EventSystem::PointerMove(0, start + Vector2(0, pixels * i / frames));
            MainLoop::Step(1);
        }
        EventSystem::PointerUp(0, start + Vector2(0, pixels));
    }

    RectTransform* content = nullptr;
    ScrollRect* scroll = nullptr;
};

TEST_F(ScrollRectTest, DragMovesTheContentAndInertiaCarriesItOn) {
    Fling(100, 5);  // 100 px on a half-scale screen: 200 canvas units
    EXPECT_NEAR(content->anchoredPosition().y, 200.0f, 1.0f);
    EXPECT_GT(scroll->velocity().y, 0.0f);
    MainLoop::Step(10);
    const float coasted = content->anchoredPosition().y;
    // The drag itself accounts for about 200, so anything above 210 must come from coasting.
    EXPECT_GT(coasted, 210.0f) << "inertia";
    MainLoop::Step(300);
    // Compared exactly, so the slowdown has to end in a true zero and not an ever smaller speed.
    EXPECT_EQ(scroll->velocity().y, 0.0f) << "decelerates to a stop";
    EXPECT_LE(content->anchoredPosition().y, 1200.0f) << "never past the end";
}

TEST_F(ScrollRectTest, ElasticSpringsBackPastTheStartAndClampedNeverLeaves) {
    Fling(-100, 5);  // pulled down past the top
    EXPECT_LT(content->anchoredPosition().y, 0.0f);
    // A content that followed the finger fully would stand at -200, since 100 pixels are 200
    // units.
    EXPECT_GT(content->anchoredPosition().y, -200.0f) << "rubber band: it follows less than the finger";
    MainLoop::Step(60);
    EXPECT_NEAR(content->anchoredPosition().y, 0.0f, 0.5f);

    // Elastic is the behaviour before this call. The content has already sprung back to 0, so the
    // same drag now begins at the limit.
    scroll->SetMovementType(ScrollRect::MovementType::Clamped);
    Fling(-100, 5);
    EXPECT_NEAR(content->anchoredPosition().y, 0.0f, 1e-3f);
    EventSystem::Scroll(Vector2(270, 400), Vector2(0, -5000));  // wheel far down
    // The wheel step is far larger than the range, so the content stops on the end value.
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 1200.0f);
}

}  // namespace
}  // namespace engine

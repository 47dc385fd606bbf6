/*
 * Drives the UI widgets through their public calls and checks what a player would notice: items
 * shown, coins arrived, clicks raised, rectangles and colours. Each test builds a small object
 * tree by hand with MakeRect, adds the widget, then moves it on by stepping frames, passing click
 * times or calling its update directly. The list tests share MakeList and two index logs filled by
 * the list's callbacks, so a test clears a log before the phase it wants to check alone.
 */
#include <gtest/gtest.h>

#include <vector>

#include "UiFixture.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/UIUtility.h"
#include "game/ui/widgets/BurstItemAnimator.h"
#include "game/ui/widgets/InputWidgets.h"
#include "game/ui/widgets/ScrollListEnhancement.h"

namespace test {
namespace {

using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;
using game::ScrollListEnhancement;

// The smallest item the list accepts: a component that can be attached to the template and that
// hands out its own rectangle.
struct ListItem : engine::Component, ScrollListEnhancement::IItem {
    RectTransform* RootRectTransform() override { return GetComponent<RectTransform>(); }
};

// Parents the object before giving it a rectangle. A null parent leaves it as a root. The size is
// set as sizeDelta, which equals the real size only while the two anchors coincide.
RectTransform* MakeRect(const char* name, engine::Transform* parent, Vector2 size) {
    GameObject* o = GameObject::Create(name);
    if (parent) {
        o->transform()->SetParent(parent, false);
    }
    auto* rect = o->AddComponent<RectTransform>();
    rect->SetSizeDelta(size);
    return rect;
}

class WidgetsTest : public UiFixture {
protected:
    // A vertical list: items 100 high, 10 apart, in a 250-high window.
    ScrollListEnhancement* MakeList() {
        engine::TypeRegistry::Register<ListItem>("TestListItem");  // items are copied through the registry
        RectTransform* view = MakeRect("View", nullptr, Vector2(300, 250));
        RectTransform* content = MakeRect("Content", view->transform(), Vector2(300, 0));
        // Anchors and pivot at the top left make the content grow downwards: item i sits at y =
        // -110 * i, and raising the content's y scrolls towards later items.
        content->SetAnchorMin(Vector2(0, 1));
        content->SetAnchorMax(Vector2(0, 1));
        content->SetPivot(Vector2(0, 1));
        content->SetAnchoredPosition(Vector2::zero());
        RectTransform* item = MakeRect("Item", content->transform(), Vector2(300, 100));
        item->gameObject()->AddComponent<ListItem>();
        auto* list = view->gameObject()->AddComponent<ScrollListEnhancement>();
        list->itemSize = Vector2(300, 100);
        list->space = 10;
        list->scrollViewRoot = view;
        list->scrollContentRoot = content;
        list->listTemplateRectTransform = item;
        item->gameObject()->SetActive(false);
        // The second callback logs the index of an item being shown, the third that of one being
        // hidden. Both write to the fixture, so the list must not call them after it is gone.
        list->BindCallback(
            nullptr, [this](auto*, int i) { shown.push_back(i); }, [this](auto*, int i) { hidden.push_back(i); });
        return list;
    }
    // Indices in the order the callbacks came, so the comparisons check order as well as content.
    std::vector<int> shown;
    std::vector<int> hidden;
};

TEST_F(WidgetsTest, ScrollListShowsTheItemsInTheWindow) {
    ScrollListEnhancement* list = MakeList();
    list->RefreshItemCount(20);
    // Three items cover the window and one more is kept ready: item 3 starts at 330, below the 250
    // high window.
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 3})) << "ceil(250 / 110) = 3";
    // Gaps lie only between items, so 20 items have 19 of them: 2000 + 190 = 2190.
    EXPECT_FLOAT_EQ(list->scrollContentRoot->rect().height, 20 * 100 + 19 * 10);
    EXPECT_EQ(list->GetVisibleItem(1)->RootRectTransform()->anchoredPosition(), Vector2(0, -110));

    shown.clear();
    // 115 / 110 rounds down to 1, so item 0, which ends at 100, has left the window and item 4
    // joins at the far end.
    list->scrollContentRoot->SetAnchoredPosition(Vector2(0, 115));
    list->UpdateItems();
    EXPECT_EQ(hidden, (std::vector<int>{0}));
    EXPECT_EQ(shown, (std::vector<int>{4}));
    EXPECT_EQ(list->CurrentItemStartIndex(), 1);
    EXPECT_EQ(list->ShownCount(), 4) << "items 1..4";

    // A jump back to the top from far down shows only what is visible.
    list->scrollContentRoot->SetAnchoredPosition(Vector2(0, 1500));
    list->UpdateItems();
    shown.clear();
    list->scrollContentRoot->SetAnchoredPosition(Vector2(0, 0));
    list->UpdateItems();
    // Coming back up, the items appear from the bottom one to the top one, the reverse of the
    // first fill. None of the indices passed over in the jump is shown.
    EXPECT_EQ(shown, (std::vector<int>{3, 2, 1, 0}));
    EXPECT_EQ(list->ShownCount(), 4);
}

TEST_F(WidgetsTest, ScrollListCountToZeroAndBackShowsEveryItemAfresh) {
    ScrollListEnhancement* list = MakeList();
    list->RefreshItemCount(3);
    shown.clear();
    list->RefreshItemCount(0);
    // This log was not cleared, so it also proves that the first fill hid nothing.
    EXPECT_EQ(hidden, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(list->ShownCount(), 0);
    EXPECT_EQ(list->PooledCount(), 3u);
    list->RefreshItemCount(3);
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(list->PooledCount(), 0u) << "pooled items come back";
    // A negative count is taken as zero.
    list->RefreshItemCount(-4);
    EXPECT_EQ(list->ItemCount(), 0);
}

TEST_F(WidgetsTest, BurstOfTenCoinsCompletesAfterOnePointFifteenSeconds) {
    RectTransform* parent = MakeRect("Form", nullptr, Vector2(1080, 1920));
    RectTransform* coin = MakeRect("Coin", parent->transform(), Vector2(60, 60));
    coin->gameObject()->AddComponent<engine::Image>();
    game::BurstItemAnimator burst(coin);
    EXPECT_FALSE(coin->gameObject()->activeSelf()) << "the template hides";
    int arrived = 0;
    bool complete = false;
    // Coins leave 0.05 s apart and fly for 0.7 s. The tenth leaves at 9 * 0.05 = 0.45 s and lands
    // at 1.15 s, which ends the burst. The callbacks hold references to locals, so the burst must
    // finish or be disposed of within this test.
    burst.PlayAnimation(
        10, engine::Vector3(0, -500, 0), 1, 2, engine::Vector3(300, 800, 0), 1, 2, 0.7f, 0.05f,
        [&] { complete = true; }, [&] { ++arrived; });
    // With 0.01 s frames the two checks around the end fall 0.02 s before and after 1.15 s, which
    // leaves room for rounding.
    const double step = 0.01;
    Step(40, step);  // 0.4 s: eight coins out, none arrived
    // The bound is loose because the ninth coin is due right at 0.4 s and may fall on either side
    // of the frame.
    EXPECT_GT(burst.ActiveItemCount(), 6u);
    EXPECT_EQ(arrived, 0);
    Step(73, step);  // 1.13 s
    EXPECT_FALSE(complete);
    Step(4, step);  // 1.17 s
    EXPECT_TRUE(complete);
    EXPECT_EQ(arrived, 10);
    EXPECT_TRUE(burst.IsAnimationComplete());
    EXPECT_EQ(burst.ActiveItemCount(), 0u);
    burst.Dispose();
}

TEST_F(WidgetsTest, MultiClickNeedsTwoQuickClicksAndALateOneStartsOver) {
    auto* invoker = GameObject::Create("Secret")->AddComponent<game::MultiClickInvoker>();
    int raised = 0;
    invoker->OnClick().AddListener([&] { ++raised; });
    // The click time is passed in, so no frames need stepping. raisedAfter is the running total,
    // not the change.
    struct Case {
        double t;
        int raisedAfter;
    };
    // Three quick clicks raise once: the third starts a new count.
    for (const Case& c : {Case{10.0, 0}, Case{10.2, 1}, Case{10.4, 1}, Case{10.6, 2},
                          // A late click resets the count without counting itself.
                          Case{12.0, 2}, Case{13.5, 2}, Case{13.6, 2}, Case{13.7, 3}}) {
        // 12.0 and 13.5 each come over a second after the click before, so they only reset. 13.6
        // is then the first of a new pair and 13.7 raises. Had 13.5 counted, 13.6 would have
        // raised already.
        invoker->Click(c.t);
        EXPECT_EQ(raised, c.raisedAfter) << "click at " << c.t;
    }
}

TEST_F(WidgetsTest, NotchAdapterLeavesTheRectangleAloneWithoutANotchAndKeepsTheSafeAreaWithOne) {
    RectTransform* parent = MakeRect("Canvas", nullptr, Vector2(1080, 1920));
    RectTransform* rect = MakeRect("Panel", parent->transform(), Vector2(200, 100));
    rect->SetAnchoredPosition(Vector2(10, 20));
    rect->gameObject()->AddComponent<game::RectTransformNotchAdapter>();
    EXPECT_EQ(rect->sizeDelta(), Vector2(200, 100));
    EXPECT_EQ(rect->anchoredPosition(), Vector2(10, 20));

    engine::Screen::SetSafeArea(engine::Rect(0, 40, 540, 880));  // 40 px bottom, 40 px top
    auto* adapter = rect->gameObject()->GetComponent<game::RectTransformNotchAdapter>();
    adapter->Adapt();
    // Canvas units per screen pixel: 1920 / 960 = 2. The 40 px margins become 80 units each,
    // leaving a height of 1760.
    const float scale = 1920.0f / 960.0f;
    EXPECT_EQ(rect->rect().height, 1920.0f - 80.0f * scale);
    // Both x offsets are 0: with a notch the panel fills the parent's width and gives up its own
    // size and position.
    EXPECT_EQ(rect->offsetMin(), Vector2(0, 40 * scale));
    EXPECT_EQ(rect->offsetMax(), Vector2(0, -40 * scale));
}

TEST_F(WidgetsTest, PropagatingTriggerPassesWhatItDoesNotTakeToItsParent) {
    RectTransform* canvasRect = MakeRect("Canvas", nullptr, Vector2(1080, 1920));
    auto* canvas = canvasRect->gameObject()->AddComponent<engine::Canvas>();
    canvas->SetRenderMode(engine::RenderMode::ScreenSpaceOverlay);
    RectTransform* panel = MakeRect("Panel", canvasRect->transform(), Vector2(600, 600));
    RectTransform* slot = MakeRect("Slot", panel->transform(), Vector2(200, 200));
    // The image gives the slot something for the pointer to hit. The panel has none, so a press
    // can reach it only by way of the slot.
    slot->gameObject()->AddComponent<engine::Image>();
    int panelDowns = 0;
    int slotClicks = 0;
    game::UIUtility::AddEventListener(panel->gameObject(), engine::EventTriggerType::PointerDown,
                                      [&](engine::PointerEventData&) { ++panelDowns; });
    game::UIUtility::AddPropagateEventListener(slot->gameObject(), engine::EventTriggerType::PointerClick,
                                               [&](engine::PointerEventData&) { ++slotClicks; });
    // One click delivers a press as well as the click itself. The slot listens for the click only,
    // so the press is what travels up.
    engine::EventSystem::Click(Vector2(270, 480));
    EXPECT_EQ(slotClicks, 1);
    EXPECT_EQ(panelDowns, 1) << "the press went up to the panel";

    // With the flag set the slot still gets its own click, but the press it does not handle stops
    // there.
    slot->gameObject()->GetComponent<game::PropagateEventTrigger>()->isStopAllEventPropagate = true;
    engine::EventSystem::Click(Vector2(270, 480));
    EXPECT_EQ(slotClicks, 2);
    EXPECT_EQ(panelDowns, 1);
    game::UIUtility::RemoveAllEventListener(slot->gameObject());
    engine::EventSystem::Click(Vector2(270, 480));
    EXPECT_EQ(slotClicks, 2);
}

TEST_F(WidgetsTest, GrayHandlerGraysImagesWithTheMaterialAndTextsByTheirLuminance) {
    WriteContent("Assets/Game/Shader/UIGray.mat", R"({"shader": "Racer/UIGray"})");
    // The material loads over several frames and must be there before SetGray is used, since the
    // image check compares against it.
    auto load = game::UIUtility::LoadGrayMaterialAsync();
    ASSERT_TRUE(StepUntil([&] { return load.IsCompleted(); }));
    ASSERT_NE(game::UIUtility::GrayMaterial(), nullptr);

    GameObject* object = GameObject::Create("Slot");
    object->SetActive(false);  // the handler records the colours when it wakes
    object->AddComponent<RectTransform>();
    auto* image = object->AddComponent<engine::Image>();
    auto* text = object->AddComponent<engine::Text>();
    text->SetColor(engine::Color(1.0f, 0.5f, 0.0f, 0.8f));
    auto* handler = object->AddComponent<game::UIGrayHandler>();
    handler->Images().push_back(image);
    handler->TMPTexts().push_back(text);
    // The text colour and both lists have to be set before this line, because waking is when the
    // originals are recorded.
    object->SetActive(true);

    handler->SetGray(true);
    EXPECT_EQ(image->material(), game::UIUtility::GrayMaterial());
    // Weighted sum of red 1.0 and green 0.5, giving 0.5925. Blue is 0, so its term drops out.
    // Alpha is not part of the sum and stays at 0.8.
    const float gray = 0.299f + 0.587f * 0.5f;
    EXPECT_FLOAT_EQ(text->color().r, gray);
    EXPECT_FLOAT_EQ(text->color().b, gray);
    EXPECT_FLOAT_EQ(text->color().a, 0.8f);
    handler->SetGray(false);
    EXPECT_EQ(image->material(), nullptr);
    EXPECT_EQ(text->color(), engine::Color(1.0f, 0.5f, 0.0f, 0.8f));
    // The cast picks the overload for a single graphic, as a bare nullptr has no type to choose
    // by.
    game::UIUtility::SetGray(static_cast<engine::Graphic*>(nullptr), true);  // skipped
}

}  // namespace
}  // namespace test

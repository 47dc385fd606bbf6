/*
 * Drives pointer input by hand through the static EventSystem and counts what reaches a button.
 * Two overlay canvases are stacked at the same spot: a lower one with the button, and a higher one
 * whose invisible image covers the screen. Tests switch the blocker off when they want to reach
 * the button, then send down, move and up in order, or Click for a whole tap. Results come back
 * through the fixture's click counter or a trigger's event log.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GlobalState.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTestCanvas.h"

namespace engine {
namespace {

using uitest::MakeCanvas;
using uitest::MakeRect;
using uitest::MakeStretched;

class EventSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGlobalState();
        // A form with a button at the screen's centre, and above it a full-screen blocker form.
        Canvas* form = MakeCanvas(3000, "Form");
        // At scale 0.5 this covers 200 x 100 pixels around the centre: x from 170 to 370 and y
        // from 430 to 530. The point (10, 10) used by the tests is well outside it.
        RectTransform* rect = MakeRect("Button", form->transform(), Vector2(0, 0), Vector2(400, 200));
        rect->gameObject()->AddComponent<Image>();
        button = rect->gameObject()->AddComponent<Button>();
        // The listener captures the fixture by pointer, which stays valid for the clicks made in a
        // test body.
        button->onClick().AddListener([this] { ++clicks; });

        // The sorting order of 7000 against 3000 puts this canvas in front for raycasts.
        Canvas* top = MakeCanvas(7000, "Blocker");
        blockerGroup = top->gameObject()->AddComponent<CanvasGroup>();
        blocker = MakeStretched("Block", top->transform())->gameObject();
        Image* shade = blocker->AddComponent<Image>();
        shade->SetColor(Color::clear());  // invisible, still catches the touch
    }
    void TearDown() override { ResetGlobalState(); }

    static constexpr float kCentreX = 270.0f;
    static constexpr float kCentreY = 480.0f;
    Button* button = nullptr;
    CanvasGroup* blockerGroup = nullptr;
    GameObject* blocker = nullptr;
    int clicks = 0;
};

TEST_F(EventSystemTest, BlockingCanvasGroupStopsTheClickAndLetsItThroughWhenOff) {
    EventSystem::Click(Vector2(kCentreX, kCentreY));
    EXPECT_EQ(clicks, 0) << "the blocker over everything takes the touch";
    EXPECT_EQ(EventSystem::Raycast(Vector2(kCentreX, kCentreY)), blocker);

    blockerGroup->SetBlocksRaycasts(false);
    EventSystem::Click(Vector2(kCentreX, kCentreY));
    EXPECT_EQ(clicks, 1);

    // Raycast blocking is turned back on first, so only the inactive object can explain why the
    // next click gets through.
    blockerGroup->SetBlocksRaycasts(true);
    blocker->SetActive(false);
    EventSystem::Click(Vector2(kCentreX, kCentreY), 0);
    EXPECT_EQ(clicks, 2) << "an inactive blocker catches nothing either";
    EventSystem::Click(Vector2(10, 10));
    EXPECT_EQ(clicks, 2) << "outside the button";
}

TEST_F(EventSystemTest, ClickNeedsPressAndReleaseOnTheSameButtonWithoutDrag) {
    blocker->SetActive(false);
    EventSystem::PointerDown(0, Vector2(kCentreX, kCentreY));
    EXPECT_TRUE(button->isPressed());
    // The release finds no button under it, so there is no click, yet the pressed state still has
    // to be cleared on the button that took the press.
    EventSystem::PointerUp(0, Vector2(10, 10));
    EXPECT_EQ(clicks, 0) << "released elsewhere";
    EXPECT_FALSE(button->isPressed());

    button->SetInteractable(false);
    EventSystem::Click(Vector2(kCentreX, kCentreY), 0);
    EXPECT_EQ(clicks, 0);
    // The button's own switch is restored before the group is added, so the last click can only be
    // refused because of the group.
    button->SetInteractable(true);
    CanvasGroup* group = button->gameObject()->AddComponent<CanvasGroup>();
    group->SetInteractable(false);
    EventSystem::Click(Vector2(kCentreX, kCentreY), 0);
    EXPECT_EQ(clicks, 0) << "a non-interactable group disables the buttons below it";
}

TEST_F(EventSystemTest, TriggerTakesEveryEventAndDragsPastTheThreshold) {
    blocker->SetActive(false);
    auto* trigger = button->gameObject()->AddComponent<EventTrigger>();
    std::vector<EventTriggerType> seen;
    for (auto type : {EventTriggerType::PointerDown, EventTriggerType::BeginDrag, EventTriggerType::Drag,
                      EventTriggerType::EndDrag, EventTriggerType::PointerUp, EventTriggerType::PointerClick}) {
        // The type is captured by value because the loop variable changes on each pass, while the
        // log is captured by reference and collects the events of all the entries.
        trigger->AddEntry(type, [&seen, type](PointerEventData&) { seen.push_back(type); });
    }
    EventSystem::PointerDown(0, Vector2(kCentreX, kCentreY));
    EventSystem::PointerMove(0, Vector2(kCentreX + 4, kCentreY));  // under the threshold
    // One move past the threshold raises both BeginDrag and Drag. The pointer is still over the
    // button at x = 300, so the missing click comes from the drag and not from leaving the target.
    EventSystem::PointerMove(0, Vector2(kCentreX + 30, kCentreY));
    EventSystem::PointerUp(0, Vector2(kCentreX + 30, kCentreY));
    // PointerUp comes before EndDrag, although the entries were added the other way round: the
    // event system sets the order, not registration.
    const std::vector<EventTriggerType> expected = {EventTriggerType::PointerDown, EventTriggerType::BeginDrag,
                                                    EventTriggerType::Drag, EventTriggerType::PointerUp,
                                                    EventTriggerType::EndDrag};
    EXPECT_EQ(seen, expected) << "a drag is no click";
    EXPECT_EQ(clicks, 0);
}

TEST_F(EventSystemTest, DestroyedTargetBetweenDownAndUpIsForgotten) {
    blocker->SetActive(false);
    EventSystem::PointerDown(0, Vector2(kCentreX, kCentreY));
    // The fixture's button pointer dangles from here on, so the rest of the test reads only the
    // click counter.
    DestroyImmediate(button->gameObject());
    EventSystem::PointerUp(0, Vector2(kCentreX, kCentreY));  // must not touch the freed button
    EXPECT_EQ(clicks, 0);
}

}  // namespace
}  // namespace engine

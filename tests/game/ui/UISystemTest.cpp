/*
 * Drives a live UI system through opening, closing, preloading, queueing, depth sorting and the
 * asynchronous helpers, on forms built from the fixture's small templates. An open takes frames to
 * finish, so the tests make a request and then step until a state, callback or task reports the
 * outcome. Checks placed directly after a call, with no step between, pin down what has to happen
 * inside that call. Object counts, event lists and callback counters show effects that the form
 * state alone would not.
 */
#include <gtest/gtest.h>

#include <vector>

#include "UiFixture.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneRuntime.h"
#include "engine/ui/Canvas.h"
#include "framework/events/EventComponent.h"
#include "game/core/Exceptions.h"
#include "game/events/UIEventArgs.h"
#include "game/ui/StaticUIElement.h"
#include "game/ui/UIConfig.h"
#include "game/ui/UISystem.h"
#include "game/ui/UIUtility.h"
#include "game/ui/forms/BlackForm.h"
#include "game/ui/forms/CommonForm.h"
#include "game/ui/forms/LoadingForm.h"
#include "support/ExpectError.h"

namespace test {
namespace {

using game::BlackForm;
using game::CommonForm;
using game::LoadingForm;

class UISystemTest : public UiFixture {};

TEST_F(UISystemTest, ClosingRightAfterTheOpenRequestLeavesTheFormOpen) {
    ui->OpenForm(LoadingForm::UniqueId());
    EXPECT_TRUE(ui->IsFormOpenedOrOpening(LoadingForm::UniqueId()));
    ui->CloseForm(LoadingForm::UniqueId());  // still opening: dropped
    ASSERT_TRUE(StepUntil([&] { return ui->IsFormOpened(LoadingForm::UniqueId()); }));
    // A close that was merely postponed would take effect in these extra frames, so the form has
    // to be still open after them.
    Step(5);
    EXPECT_TRUE(ui->IsFormOpened(LoadingForm::UniqueId()));
    EXPECT_NE(ui->GetForm<LoadingForm>(LoadingForm::UniqueId()), nullptr);
    // The typed lookup checks the form's real class: asking for the wrong one gives null even
    // though the form is open.
    EXPECT_EQ(ui->GetForm<CommonForm>(LoadingForm::UniqueId()), nullptr) << "not a CommonForm";
}

TEST_F(UISystemTest, APreloadedFormOpensAsItsInstanceAndOneNotKeptGoesAtItsClose) {
    // Taken before the first preload, so that later differences come from this form's objects.
    const int before = engine::SceneRuntime::liveObjectCount();
    ui->PreloadForm(LoadingForm::UniqueId());
    ui->PreloadForm(LoadingForm::UniqueId());  // one instance, however often asked
    Step(3);
    const int preloaded = engine::SceneRuntime::liveObjectCount();
    // The strict increase proves that the preload made objects. Without it, the equal counts below
    // could also mean that no preload had happened.
    ASSERT_GT(preloaded, before);
    EXPECT_FALSE(ui->IsFormOpenedOrOpening(LoadingForm::UniqueId())) << "made, not opened";
    // This request comes when the instance already exists, whereas the second one came before any
    // frame had passed. Neither may add objects.
    ui->PreloadForm(LoadingForm::UniqueId());
    Step(3);
    EXPECT_EQ(engine::SceneRuntime::liveObjectCount(), preloaded);

    OpenAndWait(LoadingForm::UniqueId());
    EXPECT_EQ(engine::SceneRuntime::liveObjectCount(), preloaded) << "the open took the preloaded instance";
    // The object count cannot tell whether a reused instance was switched on, so its active state
    // is checked as well.
    EXPECT_TRUE(ui->GetForm<LoadingForm>(LoadingForm::UniqueId())->gameObject()->activeInHierarchy());
    ui->CloseForm(LoadingForm::UniqueId());
    // The count is read two frames after the close, which leaves room for objects that are freed
    // after CloseForm has returned.
    Step(2);
    EXPECT_EQ(engine::SceneRuntime::liveObjectCount(), before) << "a form that does not ask to be kept is freed";
}

TEST_F(UISystemTest, OpenErrorsNameTheForm) {
    OpenAndWait(LoadingForm::UniqueId());
    // The form must be fully open first, which is why the test waits above. A second open then
    // throws instead of being ignored.
    test::ExpectThrowWithMessage<game::GameLogicException>([&] { ui->OpenForm(LoadingForm::UniqueId()); },
                                                           "重复打开UI界面： LoadingForm");
    // A freshly generated id belongs to no form, so the message can give only the number.
    const int unknown = game::UniqueIdGenerator::GetUniqueId();
    test::ExpectThrowWithMessage<game::GameLogicException>([&] { ui->OpenForm(unknown); },
                                                           "无法打开UI: " + std::to_string(unknown));
    std::string name;
    int depth = 0;
    // The lookup returns false for an id without an entry but still fills both outputs. They start
    // as an empty name and 0, so the values below must have been written by the call; callers have
    // to test the return value, not the outputs.
    EXPECT_FALSE(game::UIConfig::GetUiAssetNameAndDepth(unknown + 1000, name, depth));
    EXPECT_EQ(name, "ErrorForm");
    EXPECT_EQ(depth, 1);
}

TEST_F(UISystemTest, TwoQueuedFormsOpenOneAfterTheOther) {
    std::vector<int> opened;
    std::vector<int> closed;
    auto onOpened = framework::EventComponent::Handler::Lambda(&opened, [&opened](void*, framework::BaseEventArgs& e) {
        // The cast is unchecked and relies on this handler being subscribed under the matching
        // event id only.
        opened.push_back(static_cast<game::OnFormOpenedEventArgs&>(e).OpenedFormType());
    });
    auto onClosed = framework::EventComponent::Handler::Lambda(&closed, [&closed](void*, framework::BaseEventArgs& e) {
        closed.push_back(static_cast<game::OnFormClosedEventArgs&>(e).ClosedFormType());
    });
    eventBus->Subscribe(game::OnFormOpenedEventArgs::UniqueId(), onOpened);
    eventBus->Subscribe(game::OnFormClosedEventArgs::UniqueId(), onClosed);

    game::GameUIFormLogic* fromCallback = nullptr;
    ui->OpenFormInQueue(LoadingForm::UniqueId(), [&](game::GameUIFormLogic* f) { fromCallback = f; });
    ui->OpenFormInQueue(CommonForm::UniqueId());
    ASSERT_TRUE(StepUntil([&] { return ui->IsFormOpened(LoadingForm::UniqueId()); }));
    // By the time the form counts as open, the queue's callback must have run, with the same
    // instance that GetForm returns.
    EXPECT_EQ(fromCallback, ui->GetForm(LoadingForm::UniqueId()));
    Step(10);
    EXPECT_FALSE(ui->IsFormOpenedOrOpening(CommonForm::UniqueId())) << "B waits for A's close";

    ui->CloseForm(LoadingForm::UniqueId());
    // No frame is stepped after CloseForm, so the next queued form has to start opening inside the
    // close itself.
    EXPECT_TRUE(ui->IsFormOpenedOrOpening(CommonForm::UniqueId())) << "B starts at A's close";
    ASSERT_TRUE(StepUntil([&] { return ui->IsFormOpened(CommonForm::UniqueId()); }));
    Step(2);
    // Both lists are in order of arrival. The second form is still open, so only the first appears
    // among the closed ones.
    EXPECT_EQ(opened, (std::vector<int>{LoadingForm::UniqueId(), CommonForm::UniqueId()}));
    EXPECT_EQ(closed, (std::vector<int>{LoadingForm::UniqueId()}));
    // The handlers write to vectors on this stack frame, so they are removed before the test
    // returns. This needs the same handler objects that were subscribed.
    eventBus->Unsubscribe(game::OnFormOpenedEventArgs::UniqueId(), onOpened);
    eventBus->Unsubscribe(game::OnFormClosedEventArgs::UniqueId(), onClosed);
}

TEST_F(UISystemTest, TwoQueuedEntriesOfOneFormWaitAFrameAfterTheClose) {
    int opens = 0;
    ui->OpenFormInQueue(LoadingForm::UniqueId(), [&](game::GameUIFormLogic*) { ++opens; });
    ui->OpenFormInQueue(LoadingForm::UniqueId(), [&](game::GameUIFormLogic*) { ++opens; });
    ASSERT_TRUE(StepUntil([&] { return opens == 1; }));
    ui->CloseForm(LoadingForm::UniqueId());
    // Unlike two different forms, where the next one starts inside the close, a repeat of the same
    // form must not start there.
    EXPECT_FALSE(ui->IsFormOpenedOrOpening(LoadingForm::UniqueId())) << "no reopen within the close";
    Step(1);
    EXPECT_FALSE(ui->IsFormOpenedOrOpening(LoadingForm::UniqueId())) << "the closed form's frame ends first";
    ASSERT_TRUE(StepUntil([&] { return opens == 2; }));
    EXPECT_TRUE(ui->IsFormOpened(LoadingForm::UniqueId()));
    // An entry leaves the queue when its form closes, not when it opens. Two were queued and one
    // has closed, so one remains.
    EXPECT_EQ(ui->WaitingCount(), 1u) << "the second entry is the head while it is shown";
}

TEST_F(UISystemTest, PlaneDistancesFollowSortingOrdersAndGroupDepthGivesTheOrder) {
    OpenAndWait(LoadingForm::UniqueId());
    OpenAndWait(CommonForm::UniqueId());
    OpenAndWait(BlackForm::UniqueId());
    auto* a = ui->GetForm(LoadingForm::UniqueId());
    auto* b = ui->GetForm(CommonForm::UniqueId());
    auto* c = ui->GetForm(BlackForm::UniqueId());
    // The order is the group depth times 1000 plus the place in the group times 100: 4 * 1000 + 1
    // * 100 = 4100.
    EXPECT_EQ(b->SortingOrder(), 4100) << "group 4, first form in it";
    EXPECT_EQ(a->Canvas()->worldCamera(), uiCamera);

    // Orders set by hand so that they disagree with the order of opening: sorted, they run b
    // (2000), a (3000), c (4100).
    a->Canvas()->SetSortingOrder(3000);
    b->Canvas()->SetSortingOrder(2000);
    c->Canvas()->SetSortingOrder(4100);
    ui->SortOpenedFormZPosition();
    // The lowest order lies farthest from the camera. Three open forms share a range of 100 in
    // equal steps: b gets 100 * 3/3, a gets 100 * 2/3 and c gets 100 * 1/3.
    EXPECT_NEAR(b->Canvas()->planeDistance(), 100.0f, 1e-3f);
    EXPECT_NEAR(a->Canvas()->planeDistance(), 66.667f, 1e-3f);
    EXPECT_NEAR(c->Canvas()->planeDistance(), 33.333f, 1e-3f);

    // Group 3, second form in it; the static elements hear the order too.
    struct Element : game::StaticUIElement {
        int order = 0;
        void OnDepthChanged(int sortingOrder) override { order = sortingOrder; }
    };
    Element* element = a->gameObject()->AddComponent<Element>();
    // The element is added after the form was opened, so it is put by hand into the list through
    // which the form passes on its order.
    a->AllStaticElements().push_back(element);
    // 3 * 1000 + 2 * 100 = 3200. The element's order starts at 0, so it can only get this value
    // from the call.
    a->OnDepthChanged(3, 2);
    EXPECT_EQ(a->SortingOrder(), 3200);
    EXPECT_EQ(element->order, 3200);
}

TEST_F(UISystemTest, UtilityCallsAreSilentWithoutTheSystemOrTheBlackForm) {
    // These two calls have no expectation of their own: the test passes them if they neither throw
    // nor crash.
    game::UIUtility::ShowBlackMask(0.5f);  // no BlackForm open
    game::UIUtility::EnableFullScreenUIBlock(true);
    ui->RemoveSelf();
    Step(1);
    EXPECT_EQ(game::UISystem::Get(), nullptr);
    game::UIUtility::OpenForm(LoadingForm::UniqueId());
    EXPECT_FALSE(game::UIUtility::IsFormOpenedOrOpening(LoadingForm::UniqueId()));
    EXPECT_EQ(game::UIUtility::GetForm(LoadingForm::UniqueId()), nullptr);
    auto task = game::UIUtility::OpenFormAsync(LoadingForm::UniqueId());
    // The task must be complete on return, with no frame stepped. With no UI system left to finish
    // it, a pending task would keep its caller waiting.
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_EQ(task.GetResult(), nullptr);
}

TEST_F(UISystemTest, AsyncOpenFinishesWithTheFormOrNullWhenTheTemplateIsMissing) {
    auto task = game::UIUtility::OpenFormAsync<LoadingForm>(LoadingForm::UniqueId());
    ASSERT_TRUE(StepUntil([&] { return task.IsCompleted(); }));
    EXPECT_EQ(task.GetResult(), ui->GetForm(LoadingForm::UniqueId()));
    auto waiting = game::UIUtility::OpenFormOrWaitingFormOpen<LoadingForm>(LoadingForm::UniqueId());
    ASSERT_TRUE(StepUntil([&] { return waiting.IsCompleted(); }));
    EXPECT_EQ(waiting.GetResult(), task.GetResult()) << "an open form is waited for, not reopened";

    // This test has not opened CommonForm yet, so the open below has to load the template and
    // fails without the file.
    std::filesystem::remove(contentRoot / "Assets/Game/UI/Form/CommonForm.prefab");
    auto failing = game::UIUtility::OpenFormAsync(CommonForm::UniqueId());
    ASSERT_TRUE(StepUntil([&] { return failing.IsCompleted(); }));
    EXPECT_EQ(failing.GetResult(), nullptr);
    // A failed open must not leave the form marked as opening, or the next request for it would
    // not start afresh.
    EXPECT_FALSE(ui->IsFormOpenedOrOpening(CommonForm::UniqueId()));

    // A caller that waits for an open already under way finishes with nothing when that open fails.
    auto opening = game::UIUtility::OpenFormAsync(CommonForm::UniqueId());
    // Checked before any frame passes: the waiting call below has to meet an open in progress,
    // otherwise it would not exercise the wait.
    ASSERT_TRUE(ui->IsFormOpenedOrOpening(CommonForm::UniqueId()));
    auto waitingForFailure = game::UIUtility::OpenFormOrWaitingFormOpen(CommonForm::UniqueId());
    ASSERT_TRUE(StepUntil([&] { return opening.IsCompleted() && waitingForFailure.IsCompleted(); }));
    EXPECT_EQ(waitingForFailure.GetResult(), nullptr);
}

}  // namespace
}  // namespace test

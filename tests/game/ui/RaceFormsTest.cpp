// The hint form, the vehicle choice and the touch area over a level of the shipped content.
#include <gtest/gtest.h>

#include <set>

#include "HudFixture.h"
#include "engine/assets/Texture2D.h"
#include "engine/math/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/events/UIEventArgs.h"
#include "game/ui/hud/ChooseCarReels.h"
#include "game/ui/hud/ChooseCarTypeForm.h"
#include "game/ui/hud/ControlForm.h"
#include "game/ui/hud/PerfectChangeCarForm.h"
#include "game/ui/widgets/InputWidgets.h"

namespace game::testing {
namespace {

class RaceFormsTest : public HudFixture {};

// Two hints in quick succession, then an index past the list. Steps are 1/60 s, so the 12 steps
// below are 0.2 s. The second hint comes while the first is still growing, which is what makes the
// restart from scale 0 visible.
TEST_F(RaceFormsTest, AHintPopsFromNothingEachTimeAndAnIndexPastTheListIsAContentError) {
    BuildLevel({Roads::Start, Roads::Highway, Roads::Rails, Roads::Finish});
    auto* form = Open<PerfectChangeCarForm>();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(Race().perfectChangeCarHint, form) << "the change system's hint while open";
    engine::GameObject* hint = form->ChangeCarHint()->gameObject();
    EXPECT_FALSE(hint->activeSelf());

    form->SetChangeCarHintImagePosition(true, 2);
    EXPECT_EQ(form->ChangeCarHintImage()->sprite(), form->PerfectChangeCarSpriteList()[2]);
    EXPECT_TRUE(hint->activeSelf());
    Step(12);  // 0.2 s of the 0.3 s pop
    const float midway = hint->transform()->localScale().x;
    EXPECT_GT(midway, 0.0f);
    form->SetChangeCarHintImagePosition(false, 0);  // a second hint at once
    EXPECT_EQ(hint->transform()->localScale().x, 0.0f) << "starts again from nothing";
    const auto& wrong = form->TrashChangeCarSpriteList();
    // The wrong-hint picture may be any one of its list; the test does not tie it to the index
    // passed, unlike the perfect hint above, which must be sprite 2.
    EXPECT_NE(std::find(wrong.begin(), wrong.end(), form->ChangeCarHintImage()->sprite()), wrong.end());
    Step(30);
    EXPECT_FLOAT_EQ(hint->transform()->localScale().x, 1.0f);
    // 30 + 60 steps since the second hint make 1.5 s, past the 1.1 s it stays up.
    Step(60);
    EXPECT_FALSE(hint->activeSelf()) << "hidden after 0.3 + 0.8 s";

    form->SetChangeCarHintImagePosition(true, 99);
    EXPECT_EQ(form->ChangeCarHintImage()->sprite(), form->PerfectChangeCarSpriteList().back());
    EXPECT_GE(ErrorsMentioning("UI/Form/PerfectChangeCarForm.prefab: perfectChangeCarSpriteList: no sprite 99"), 1);

    ui->CloseForm(PerfectChangeCarForm::UniqueId());
    EXPECT_EQ(Race().perfectChangeCarHint, nullptr);
}

// Reel r holds (r + 1) * changeCount + 1 entries, so the reels stop one after another: 14, 27 and
// 40 entries for a changeCount of 13, but 2, 3 and 4 for a changeCount of 1. Fixed seeds make a
// failing run repeatable.
TEST(ChooseCarReelsTest, EachReelEndsOnItsCarAndNeverShowsWhatAnotherShowsAtThatMoment) {
    const std::vector<int> ids{1, 2, 3, 4, 5, 6, 7, 8};
    struct Case {
        std::array<int, 3> finals;
        int changeCount;
    };
    for (const Case c : {Case{{3, 1, 2}, 13}, Case{{5, 5, 5}, 4}, Case{{8, 2, 6}, 1}}) {
        for (std::uint32_t seed : {1u, 2u, 3u}) {
            engine::RandomGenerator random(seed);
            const ChooseCarReelList reels = BuildChooseCarReels(ids, c.finals, c.changeCount, random);
            // What a reel displays at moment k. A reel that has run out stays on its last entry,
            // so a longer reel is still compared with the ones already at rest.
            const auto shown = [&](std::size_t reel, std::size_t k) {
                return k < reels[reel].size() ? reels[reel][k] : reels[reel].back();
            };
            for (std::size_t r = 0; r < 3; ++r) {
                SCOPED_TRACE(::testing::Message() << "seed " << seed << " reel " << r);
                ASSERT_EQ(reels[r].size(), (r + 1) * static_cast<std::size_t>(c.changeCount) + 1);
                EXPECT_EQ(reels[r].back(), c.finals[r]);
                // The last entry is left out because the wanted car fixes it. With finals 5, 5, 5
                // and a changeCount of 4, reel 0 rests on 5 from k = 4, and reel 1 must still end
                // on 5 at k = 8.
                for (std::size_t k = 0; k + 1 < reels[r].size(); ++k) {
                    if (k > 0) {
                        EXPECT_NE(reels[r][k], reels[r][k - 1]) << k;
                    }
                    // Earlier reels are enough: each pair is met once, from its longer reel, whose
                    // checked moments include the one where the shorter reel stops.
                    for (std::size_t other = 0; other < r; ++other) {
                        EXPECT_NE(reels[r][k], shown(other, k)) << k << " vs reel " << other;
                    }
                }
            }
        }
    }
}

// With two cars and three reels, two reels must match at any moment, so the comparison across
// reels cannot hold here. What remains is that a reel changes at each step before its last.
TEST(ChooseCarReelsTest, TwoVehiclesStillSpin) {
    engine::RandomGenerator random(7);
    const ChooseCarReelList reels = BuildChooseCarReels({1, 2}, {1, 2, 1}, 5, random);
    for (const auto& reel : reels) {
        for (std::size_t k = 1; k + 1 < reel.size(); ++k) {
            EXPECT_NE(reel[k], reel[k - 1]);
        }
    }
}

// Each road between start and finish brings one vehicle type, kept in road order: rails give 2,
// 301 gives 3 and the highway gives 1.
TEST_F(RaceFormsTest, TheVehicleChoiceNamesTheLevelsTypesInOrderThenOffersItsButton) {
    BuildLevel({Roads::Start, Roads::Rails, 301, Roads::Highway, Roads::Finish});
    auto* form = Open<ChooseCarTypeForm>();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->ResultImageOrder(), (std::vector<int>{2, 3, 1})) << "train, snow bike, sports car";
    EXPECT_EQ(form->AcceptButton()->transform()->localScale().x, 0.0f);
    EXPECT_EQ(form->ButtomTextList()[0]->text(), "");
    ASSERT_TRUE(StepUntil([&] { return form->IsRevealed(); }, 600));
    EXPECT_EQ(form->ButtomTextList()[0]->text(), "Train");
    EXPECT_EQ(form->ButtomTextList()[1]->text(), "Snow Bike");
    EXPECT_EQ(form->ButtomTextList()[2]->text(), "Sports Car");
    EXPECT_NE(form->ResultImageList()[1]->sprite(), nullptr);
    ASSERT_TRUE(StepUntil([&] { return form->AcceptButton()->transform()->localScale().x >= 1.0f; }));
    form->AcceptButton()->onClick().Invoke();
    EXPECT_FALSE(ui->IsFormOpened(ChooseCarTypeForm::UniqueId()));
}

// Three places with two types: the train, 2, comes back in the third place, and the reveal must
// still arrive within 600 steps, ten seconds.
TEST_F(RaceFormsTest, AVehicleChoiceOverTwoTypesIsAContentErrorAndStillEnds) {
    BuildLevel({Roads::Start, Roads::Rails, Roads::Highway, Roads::Finish});
    auto* form = Open<ChooseCarTypeForm>();
    ASSERT_NE(form, nullptr);
    EXPECT_GE(ErrorsMentioning("Setting/LevelSettings/1.asset: mainRoadIds: 2 vehicle types"), 1);
    EXPECT_EQ(form->ResultImageOrder(), (std::vector<int>{2, 1, 2}));
    EXPECT_TRUE(StepUntil([&] { return form->IsRevealed(); }, 600)) << "the player is never kept waiting";
}

// The touch area before the race, and what lies above it.
class ControlFormTest : public HudFixture {
protected:
    // The base set-up comes first because the bus and the UI are its own. The counter is
    // subscribed before the form opens, so a touch event raised from then on is counted.
    void SetUp() override {
        HudFixture::SetUp();
        auto count = framework::EventComponent::Handler::Lambda(
            &touches, [this](void*, framework::BaseEventArgs&) { ++touches; });
        eventBus->Subscribe(OnPlayerTouchDownEventArgs::UniqueId(), count);
        form = Open<ControlForm>();
    }
    // A canvas over the control form with one full-screen object made by `make`.
    engine::GameObject* Cover(const std::function<void(engine::GameObject*)>& make) {
        engine::GameObject* root = engine::GameObject::Create("Cover");
        root->AddComponent<engine::RectTransform>();
        root->AddComponent<engine::Canvas>()->SetSortingOrder(9000);
        engine::GameObject* child = engine::GameObject::Create("Full");
        child->transform()->SetParent(root->transform(), false);
        auto* rect = child->AddComponent<engine::RectTransform>();
        // Anchors at opposite corners with no size delta make the child as large as its parent.
        rect->SetAnchorMin(engine::Vector2(0, 0));
        rect->SetAnchorMax(engine::Vector2(1, 1));
        rect->SetSizeDelta(engine::Vector2(0, 0));
        make(child);
        return root;
    }
    // How many touch events one click raises. The two steps leave time for the event to be
    // delivered, and returning the difference spares the callers from resetting the counter.
    int Taps(const engine::Vector2& at) {
        const int before = touches;
        engine::EventSystem::Click(at);
        Step(2);
        return touches - before;
    }

    ControlForm* form = nullptr;
    int touches = 0;
};

// The three points are the middle and two opposite corners, five pixels in, of a 540 x 960 screen.
TEST_F(ControlFormTest, ATouchAnywhereNotTakenByAButtonStartsTheRace) {
    ASSERT_NE(form, nullptr);
    for (const engine::Vector2 at : {engine::Vector2(270, 480), engine::Vector2(5, 5), engine::Vector2(535, 955)}) {
        EXPECT_EQ(Taps(at), 1) << at.x << "," << at.y;
    }
    engine::GameObject* picture = Cover([](engine::GameObject* o) { o->AddComponent<engine::Image>(); });
    EXPECT_EQ(Taps({270, 480}), 1) << "a home screen's picture above does not trap the player";
    engine::Destroy(picture);
    engine::GameObject* button = Cover([](engine::GameObject* o) {
        o->AddComponent<engine::Image>();
        o->AddComponent<engine::Button>();
    });
    EXPECT_EQ(Taps({270, 480}), 0) << "a button above takes its own press";
    engine::Destroy(button);
    engine::GameObject* blocker = Cover([](engine::GameObject* o) { o->AddComponent<EmptyButton>(); });
    EXPECT_EQ(Taps({270, 480}), 0) << "an input blocker blocks";
    engine::Destroy(blocker);
    // A step with the blocker destroyed, so that the 0 which follows is down to the closed form.
    Step(1);
    ui->CloseForm(ControlForm::UniqueId());
    EXPECT_EQ(Taps({270, 480}), 0) << "closed";
}

}  // namespace
}  // namespace game::testing

/*
 * Plays the vehicle choice from opening to accept button. Icons start loading at init; each
 * opening resets the panel, takes the final ids from the level's road, builds the reels, shows
 * their first ids and starts Reveal as a detached task. Reveal starts one SpinReel per reel and
 * then writes the captions on its own timer, calculated to trail the reels rather than waiting for
 * them. These tasks hold a raw pointer to the form and share the token of showing, which is
 * therefore cancelled on close, reopening and destruction.
 */
#include "game/ui/hud/ChooseCarTypeForm.h"

#include <string>

#include "engine/assets/Texture2D.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/math/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tasks/Awaitables.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/Log.h"
#include "game/core/ResourceUtility.h"
#include "game/data/save/GameDataSystem.h"
#include "game/data/tables/CarTable.h"
#include "game/level/LevelContentSetting.h"
#include "game/level/LevelRoadSystem.h"
#include "game/ui/hud/CarIcons.h"
#include "game/ui/hud/ChooseCarReels.h"

namespace game {
namespace {

constexpr float kPanelGrowSeconds = 0.5f;
constexpr float kRevealDelay = 0.5f;
constexpr float kCaptionLag = 0.1f;
constexpr float kAcceptDelay = 0.2f;
constexpr float kAcceptGrowSeconds = 0.5f;

// Waits by unscaled time, so a slowed or stopped game clock does not hold up the reels.
engine::detail::DelayAwaiter Unscaled(float seconds, engine::CancellationToken token) {
    return engine::Delay(seconds, engine::DelayType::UnscaledDeltaTime, std::move(token));
}

}  // namespace

ChooseCarTypeForm::ChooseCarTypeForm() = default;

ChooseCarTypeForm::~ChooseCarTypeForm() {
    showing.Cancel();
}

void ChooseCarTypeForm::OnDestroy() {
    showing.Cancel();
}

void ChooseCarTypeForm::OnInit(const std::any& userData) {
    GameUIFormLogic::OnInit(userData);
    initList.clear();
    for (const table::CarTable::Value& row : table::CarTable::values()) {
        // The id joins the draw list even when the row has no icon name; a reel that lands on such
        // an id keeps its previous picture.
        initList.push_back(row.Id());
        if (row.IconName().empty()) {
            continue;
        }
        const int id = row.Id();
        const std::string path = CarIcons::IconPath(row);
        // An arriving icon only enters the map and redraws nothing; a reel picks it up the next
        // time ShowId is called for that id.
        ResourceUtility::LoadSprite(
            path, [icons = icons, id](engine::Texture2D* sprite) { (*icons)[id] = sprite; },
            [path] { Log::ContentError("UI/Sprites/" + path + ".png", "", "the vehicle icon does not load"); });
    }
    if (acceptButton) {
        // Added here and not in OnOpen, so that reopening the form does not stack up listeners.
        acceptButton->onClick().AddListener([this] { CloseSelf(); });
    }
}

void ChooseCarTypeForm::OnOpen(const std::any& userData) {
    GameUIFormLogic::OnOpen(userData);
    showing.Cancel();
    // A cancelled source stays cancelled, so the new run needs a fresh one for its token.
    showing = engine::CancellationTokenSource();
    revealed = false;
    orderList.clear();
    if (acceptButton) {
        // The tween goes first: one left from an earlier opening would overwrite the zero scale.
        engine::Tweens::KillTarget(acceptButton->transform());
        acceptButton->transform()->SetLocalScale(engine::Vector3::zero());
    }
    if (chooseCarTypeForm) {
        engine::Transform* panel = chooseCarTypeForm->transform();
        engine::Tweens::KillTarget(panel);
        panel->SetLocalScale(engine::Vector3::zero());
        engine::DOScale(panel, 1.0f, kPanelGrowSeconds).SetEase(engine::Ease::OutBack).SetUpdate(true);
    }
    for (engine::Text* caption : buttomTextList) {
        if (caption) {
            caption->SetText("");
        }
    }
    FillResultImageOrder();
    std::array<int, ReelCount> finals{};
    for (std::size_t r = 0; r < ReelCount; ++r) {
        // FillResultImageOrder leaves at least ReelCount entries, which makes this index valid. A
        // level with more types shows just its first three.
        finals[r] = resultImageOrder[r];
    }
    const ChooseCarReelList reels = BuildChooseCarReels(initList, finals, changeCount, engine::Random::Global());
    orderList.assign(reels.begin(), reels.end());
    for (std::size_t r = 0; r < ReelCount; ++r) {
        // Position 0 is shown here, during the reveal delay; SpinReel goes on from position 1.
        ShowId(r, orderList[r].front());
    }
    Reveal(this, showing.Token()).Forget();
}

void ChooseCarTypeForm::FillResultImageOrder() {
    resultImageOrder.clear();
    const LevelRoadSystem* road = LevelRoadSystem::Get();
    if (road) {
        for (CarType type : road->LevelCarTypeSet()) {
            // A type without a table row is logged and left out, which can bring the list below
            // three and lead to the padding further down.
            if (const table::CarTable::Value* row = CarIcons::FindRow(type)) {
                resultImageOrder.push_back(row->Id());
            } else {
                Log::ContentError("Table/Car.bytes", "CarType",
                                  "no row for " + std::string(CarTypeName(type)) + ", which the level uses");
            }
        }
    }
    if (resultImageOrder.size() >= ReelCount) {
        return;
    }
    const GameDataSystem* data = GameDataSystem::Get();
    Log::ContentError(LevelContentSetting::AssetPath(data ? data->Level() : 0), "mainRoadIds",
                      std::to_string(resultImageOrder.size()) + " vehicle types for the vehicle choice's " +
                          std::to_string(ReelCount) + " reels");
    // Never trap the player: the reels still stop, on what there is.
    const std::vector<int>& source = resultImageOrder.empty() ? initList : resultImageOrder;
    // Padding goes into a separate list because source may refer to resultImageOrder itself, whose
    // size must not change during the loop. Ids 4 and 7 become 4, 7, 4; with no level types the
    // table's first ids are used, and with an empty table zeros.
    std::vector<int> filled = resultImageOrder;
    for (std::size_t i = 0; filled.size() < ReelCount; ++i) {
        filled.push_back(source.empty() ? 0 : source[i % source.size()]);
    }
    resultImageOrder = std::move(filled);
}

void ChooseCarTypeForm::OnClose(bool isShutdown, const std::any& userData) {
    showing.Cancel();
    if (acceptButton) {
        engine::Tweens::KillTarget(acceptButton->transform());
    }
    if (chooseCarTypeForm) {
        engine::Tweens::KillTarget(chooseCarTypeForm->transform());
    }
    GameUIFormLogic::OnClose(isShutdown, userData);
}

void ChooseCarTypeForm::ShowId(std::size_t reel, int id) {
    if (reel >= resultImageList.size() || !resultImageList[reel]) {
        return;
    }
    const auto it = icons->find(id);
    // An icon that has not arrived or did not load leaves the reel's present picture in place.
    if (it != icons->end() && it->second) {
        resultImageList[reel]->SetSprite(it->second);
    }
}

engine::Task<void> ChooseCarTypeForm::SpinReel(ChooseCarTypeForm* self, std::size_t reel,
                                               engine::CancellationToken token) {
    // A copy, so that the loop holds no reference into orderList across its waits; OnOpen clears
    // and refills that list.
    const std::vector<int> order = self->orderList[reel];
    for (std::size_t k = 1; k < order.size(); ++k) {
        // The first step comes without a wait, since Reveal has already held position 0 on screen.
        // Position k is thus due k - 1 gaps after the spin starts.
        if (k > 1) {
            co_await Unscaled(self->imageSwitchGapTime, token);
        }
        self->ShowId(reel, order[k]);
    }
}

engine::Task<void> ChooseCarTypeForm::Reveal(ChooseCarTypeForm* self, engine::CancellationToken token) {
    co_await Unscaled(kRevealDelay, token);
    for (std::size_t r = 0; r < ReelCount; ++r) {
        // Not awaited, so the three reels run side by side.
        SpinReel(self, r, token).Forget();
    }
    for (std::size_t r = 0; r < ReelCount; ++r) {
        // The waits add up from reel to reel. With a gap of 0.1 and a changeCount of 13, the reels
        // nominally stop 1.2, 2.5 and 3.8 seconds after the spin starts and the captions follow at
        // 1.4, 2.8 and 4.2. A change to SpinReel's timing or to the reel lengths has to be matched
        // here.
        co_await Unscaled(self->imageSwitchGapTime * static_cast<float>(self->changeCount) + kCaptionLag, token);
        if (r < self->buttomTextList.size() && self->buttomTextList[r]) {
            const int id = self->orderList[r].back();
            const auto& rows = table::CarTable::valueDic();
            const auto row = rows.find(id);
            self->buttomTextList[r]->SetText(row == rows.end() ? std::string() : row->second.UpgradeShowName());
        }
    }
    co_await Unscaled(kAcceptDelay, token);
    if (self->acceptButton) {
        engine::DOScale(self->acceptButton->transform(), 1.0f, kAcceptGrowSeconds)
            .SetEase(engine::Ease::OutBack)
            .SetUpdate(true);
    }
    // Set as the button starts to grow, half a second before it reaches full size.
    self->revealed = true;
}

void ChooseCarTypeForm::RegisterType() {
    // Registers the members that this code reads but does not assign; hence the null and size
    // checks before their use.
    engine::TypeRegistry::Register<ChooseCarTypeForm>("ChooseCarTypeForm")
        .Base<GameUIFormLogic>()
        .Field("resultImageList", &ChooseCarTypeForm::resultImageList)
        .Field("buttomTextList", &ChooseCarTypeForm::buttomTextList)
        .Field("imageSwitchGapTime", &ChooseCarTypeForm::imageSwitchGapTime)
        .Field("changeCount", &ChooseCarTypeForm::changeCount)
        .Field("chooseCarTypeForm", &ChooseCarTypeForm::chooseCarTypeForm)
        .Field("acceptButton", &ChooseCarTypeForm::acceptButton);
}

}  // namespace game

/*
 * Teaches vehicle changes during a race: one guide is picked for the level, and on a new road it
 * can hold the race behind a prompt until that prompt closes. TryOpenNoviceGuideSystem creates the
 * guide, whose base class enters itself in the shared race context so that road changes reach
 * PlayerCarMoveInNewRoad. The two turn-based guides start a detached Turn there, which waits on
 * StopRaceAndPrompt and then counts the turn. The unlock guide can hand over to the tips guide,
 * which prompts while the race runs on. Turn checks the lifetime token after its wait, before it
 * touches the guide again.
 */
#include "game/ui/hud/NoviceGuideSystem.h"

#include <algorithm>

#include "engine/core/GlobalState.h"
#include "engine/core/Time.h"
#include "engine/scene/Transform.h"
#include "engine/tasks/Awaitables.h"
#include "game/car/CarEntity.h"
#include "game/car/change/PlayerCarChangeSystem.h"
#include "game/core/Exceptions.h"
#include "game/core/Log.h"
#include "game/data/save/GameDataSystem.h"
#include "game/data/settings/GameSetting.h"
#include "game/data/settings/SettingUtility.h"
#include "game/level/LevelContentSetting.h"
#include "game/level/LevelContentSettingSystem.h"
#include "game/level/LevelRoadSystem.h"
#include "game/level/UnlockRules.h"
#include "game/services/analytics/ReportEventSystem.h"
#include "game/ui/UISystem.h"
#include "game/ui/UIUtility.h"
#include "game/ui/hud/BattleForm.h"
#include "game/ui/hud/CarTransformController.h"
#include "game/ui/hud/NoviceGuidanceForm.h"

namespace game {
namespace {

int& GuideTimesCounter() {
    static int times = 1;
    return times;
}

// The counter outlives the guides, so it has to be put back by the engine's global reset as well
// as by SetGuideTimes.
const engine::GlobalResetRegistrar resetGuideTimes(engine::ResetOrder::Game, [] { GuideTimesCounter() = 1; });

// Gives a pointer into the setting's own list, or null when there is no setting or no entry for
// the type, so callers test it before use. With two entries for one type, the first wins.
const GameSetting::GuideCarTypeDetail* UnlockDetail(CarType type) {
    const GameSetting* setting = SettingUtility::GameSetting();
    if (!setting) {
        return nullptr;
    }
    const auto& details = setting->GuideProperty().UnlockTypeDetails();
    const auto it = std::find_if(details.begin(), details.end(),
                                 [type](const auto& detail) { return detail.GuideCarType() == type; });
    return it == details.end() ? nullptr : &*it;
}

enum class GuideReport { Start, End };

void Report(GuideReport kind) {
    ReportEventSystem* report = ReportEventSystem::Get();
    const GameDataSystem* data = GameDataSystem::Get();
    if (!report || !data) {
        return;
    }
    if (kind == GuideReport::Start) {
        report->ReportGuideStart(data->CurrentLevel(), data->LoadLevelTimes(), NoviceGuideSystem::GuideTimes());
    } else {
        report->ReportGuideEnd(data->CurrentLevel(), data->LoadLevelTimes(), NoviceGuideSystem::GuideTimes());
    }
}

// Looked up afresh by its callers, because the HUD can close while a coroutine waits and a row
// pointer kept across the wait would then be stale.
CarTransformController* HudRow() {
    auto* hud = UIUtility::GetForm<BattleForm>(BattleForm::UniqueId());
    return hud ? hud->CarTransformMenu() : nullptr;
}

}  // namespace

std::string UnlockGuideText(CarType type) {
    const GameSetting::GuideCarTypeDetail* detail = UnlockDetail(type);
    return detail ? detail->GuideText() : std::string();
}

int NoviceGuideSystem::GuideTimes() {
    return GuideTimesCounter();
}

void NoviceGuideSystem::SetGuideTimes(int times) {
    GuideTimesCounter() = times;
}

void NoviceGuideSystem::TryOpenNoviceGuideSystem() {
    const GameDataSystem* data = GameDataSystem::Get();
    const GameSetting* setting = SettingUtility::GameSetting();
    if (!data || !setting) {
        return;
    }
    // The first-level guide takes precedence through the early return. In level 1 with zero
    // configured turns, control falls through to the unlock check below.
    if (data->Level() == 1 && setting->GuideProperty().FirstLevelGuideTimes() > 0) {
        SystemBase::Create<NoviceGuideFirstLevelSystem>();
        return;
    }
    CarType unlocked = CarType::None;
    if (GameUtility::IsInNewCarUnlockLevel(unlocked)) {
        const GameSetting::GuideCarTypeDetail* detail = UnlockDetail(unlocked);
        if (detail && detail->GuideTimes() > 0) {
            SystemBase::Create<NoviceGuideUnlockCarSystem>(unlocked);
        }
    }
}

// Null when the player's change system does not exist. The guide then registers with no race, and
// PlayerCar gives null.
std::shared_ptr<RaceContext> NoviceGuideSystem::LevelRace() {
    const PlayerCarChangeSystem* player = PlayerCarChangeSystem::Get();
    return player ? player->SharedRace() : nullptr;
}

NoviceGuideSystem::NoviceGuideSystem(std::shared_ptr<RaceContext> race) : race(std::move(race)) {}

void NoviceGuideSystem::OnEnable() {
    SystemOf::OnEnable();
    // The context holds this guide by plain pointer, so OnDisable has to take it out again.
    if (race) {
        race->noviceGuide = this;
    }
    // The prompt's form is made before the race, not while the race stands still for it.
    if (UISystem* ui = UISystem::Get()) {
        ui->PreloadForm(NoviceGuidanceForm::UniqueId());
    }
}

void NoviceGuideSystem::OnDisable() {
    SystemOf::OnDisable();
    // Cancelled before the prompt is closed, so that a Turn resuming from here on finds its token
    // cancelled and stops without counting a turn.
    lifetime.Cancel();
    // The comparison keeps a guide that is leaving from clearing the entry of another guide that
    // has since taken its place.
    if (race && race->noviceGuide == this) {
        race->noviceGuide = nullptr;
    }
    // The prompt's button calls back into this system: it must not outlive it.
    if (UIUtility::IsFormOpened(NoviceGuidanceForm::UniqueId())) {
        UIUtility::CloseForm(NoviceGuidanceForm::UniqueId());
    }
    // The flag limits this to a stop made by this guide; a time scale that something else has set
    // is left alone.
    if (raceStopped) {
        engine::Time::SetTimeScale(1.0f);
        raceStopped = false;
    }
}

// With no car the result is None, which Turn sees as the wrong vehicle for a road of a real type.
CarType NoviceGuideSystem::PlayerCarType() const {
    const CarEntity* car = PlayerCar();
    return car ? car->CarType() : CarType::None;
}

// The time scale and raceStopped are changed together throughout, because OnDisable relies on the
// flag to know whether it must restart the race. Returning early does not tell the caller that no
// prompt was shown, so Turn counts the turn either way.
engine::Task<void> NoviceGuideSystem::StopRaceAndPrompt(NoviceGuideSystem* self, CarType type,
                                                        engine::CancellationToken token) {
    CarTransformController* row = HudRow();
    if (!row) {
        co_return;  // no HUD to prompt over: stopping the race would stop it for good
    }
    engine::Time::SetTimeScale(0.0f);
    self->raceStopped = true;
    Report(GuideReport::Start);
    try {
        // A failure here is not passed on. Whether the button exists is what matters, and the slot
        // check below decides that for both exceptions.
        co_await row->TryAddCarTransformIcon(type);
    } catch (const GameLogicException& e) {
        Log::Error(e.what());
    } catch (const engine::OperationCanceledException&) {
        // The HUD's row went meanwhile: seen below.
    }
    if (token.IsCancellationRequested()) {
        co_return;  // the guide went (and restarted the race); `self` may be gone
    }
    // Fetched again because the HUD may have closed or been replaced during the wait. Without a
    // button for this type the prompt would have nothing to press, and the race would stay at time
    // scale 0, so it is restarted here instead.
    row = HudRow();
    if (!row || !row->GetSlotInIconsList(type)) {
        engine::Time::SetTimeScale(1.0f);
        self->raceStopped = false;
        co_return;
    }
    UIUtility::OpenForm(NoviceGuidanceForm::UniqueId(), NoviceGuidanceForm::OpenParameter{type, nullptr});
    // Waits on opened or opening, since the form may still be loading just after OpenForm. Testing
    // for opened alone could end the wait at once and restart the race under a prompt about to
    // appear.
    co_await engine::WaitUntil([] { return !UIUtility::IsFormOpenedOrOpening(NoviceGuidanceForm::UniqueId()); }, token);
    // The prompt's button restarted the race; a prompt that never opened did not.
    engine::Time::SetTimeScale(1.0f);
    self->raceStopped = false;
}

// ---- First level

NoviceGuideFirstLevelSystem::NoviceGuideFirstLevelSystem() : NoviceGuideSystem(LevelRace()) {}

void NoviceGuideFirstLevelSystem::OnEnable() {
    NoviceGuideSystem::OnEnable();
    const GameSetting* setting = SettingUtility::GameSetting();
    // The turns are loaded when the guide is enabled. Without a setting the count is 0, so the
    // first Turn to finish takes it to -1 and removes the guide.
    remainedGuideTimes = setting ? setting->GuideProperty().FirstLevelGuideTimes() : 0;
    initialCarTypeAddIntoUI.Clear();
    if (const auto* settings = LevelContentSettingSystem::Get(); settings && settings->LevelContentSetting()) {
        initialCarTypeAddIntoUI.Add(settings->LevelContentSetting()->PlayerCarStartType());
    }
}

void NoviceGuideFirstLevelSystem::PlayerCarMoveInNewRoad(CarType nextRoadBestCarType) {
    // The turn runs on by itself after this call returns, across as many frames as the prompt
    // stays open. The token is its link to the guide's life.
    Turn(this, nextRoadBestCarType, Lifetime()).Forget();
}

engine::Task<void> NoviceGuideFirstLevelSystem::Turn(NoviceGuideFirstLevelSystem* self, CarType type,
                                                     engine::CancellationToken token) {
    // A player already in the right vehicle gets no prompt, yet the turn is still used up below.
    if (self->PlayerCarType() != type) {
        co_await StopRaceAndPrompt(self, type, token);
    }
    // This test has to come before self is used, because the guide may have been destroyed during
    // the wait.
    if (token.IsCancellationRequested()) {
        co_return;
    }
    // With 3 configured turns, the count goes 3, 2, 1, 0 and the guide removes itself after the
    // third road.
    self->remainedGuideTimes -= 1;
    if (self->remainedGuideTimes <= 0) {
        self->RemoveSelf();
    }
    // Raised after the prompt has closed, so while a prompt is open the count is the number of
    // finished turns. The first prompt reads text 0, the second text 1.
    self->guideTimesCount += 1;
}

std::string NoviceGuideFirstLevelSystem::GetCurrentGuideText() const {
    const GameSetting* setting = SettingUtility::GameSetting();
    if (!setting) {
        return {};
    }
    const auto& texts = setting->GuideProperty().FirstLevelGuideTexts();
    // The negative test comes first because the cast would turn -1 into a huge index. With 3
    // texts, counts 0 to 2 are valid and 3 is reported.
    if (guideTimesCount < 0 || static_cast<std::size_t>(guideTimesCount) >= texts.size()) {
        Log::ContentError("Setting/GameSetting.asset", "guideProperty.firstLevelGuideTexts",
                          "no text for first-level guide turn " + std::to_string(guideTimesCount) + " (" +
                              std::to_string(texts.size()) + " texts)");
        return {};
    }
    return texts[static_cast<std::size_t>(guideTimesCount)];
}

// ---- Unlock guide

NoviceGuideUnlockCarSystem::NoviceGuideUnlockCarSystem(CarType guideUnlockType)
    : NoviceGuideSystem(LevelRace()), guideUnlockType(guideUnlockType) {
    const GameSetting::GuideCarTypeDetail* detail = UnlockDetail(guideUnlockType);
    remainedGuideTimes = detail ? detail->GuideTimes() : 0;
    if (const LevelRoadSystem* road = LevelRoadSystem::Get()) {
        // The HUD starts with the level's other vehicles. Leaving out the guided type is what
        // gives StopRaceAndPrompt a button to add.
        for (CarType type : road->LevelCarTypeSet()) {
            if (type != guideUnlockType) {
                initialCarTypeAddIntoUI.Add(type);
            }
        }
    }
}

void NoviceGuideUnlockCarSystem::PlayerCarMoveInNewRoad(CarType nextRoadBestCarType) {
    // Roads of other types neither prompt nor use up a turn.
    if (nextRoadBestCarType == guideUnlockType) {
        Turn(this, nextRoadBestCarType, Lifetime()).Forget();
    }
}

engine::Task<void> NoviceGuideUnlockCarSystem::Turn(NoviceGuideUnlockCarSystem* self, CarType type,
                                                    engine::CancellationToken token) {
    if (self->PlayerCarType() != type) {
        co_await StopRaceAndPrompt(self, type, token);
    }
    if (token.IsCancellationRequested()) {
        co_return;
    }
    self->remainedGuideTimes -= 1;
    // With 2 configured turns, the first leaves 1 and returns here; the second leaves 0 and goes
    // on to end the guide.
    if (self->remainedGuideTimes > 0) {
        co_return;
    }
    self->RemoveSelf();
    // Reset before the tips guide is created, since its Start reports read this same counter.
    SetGuideTimes(1);
    if (GameUtility::GetFirstUnlockCar() == type) {
        SystemBase::Create<NoviceGuideUnlockCarTipsSystem>(type);
    }
}

std::string NoviceGuideUnlockCarSystem::GetCurrentGuideText() const {
    return UnlockGuideText(guideUnlockType);
}

// ---- Unlock tips

NoviceGuideUnlockCarTipsSystem::NoviceGuideUnlockCarTipsSystem(CarType guideUnlockType)
    : NoviceGuideSystem(LevelRace()), guideUnlockType(guideUnlockType) {}

void NoviceGuideUnlockCarTipsSystem::PlayerCarMoveInNewRoad(CarType nextRoadBestCarType) {
    const int guidance = NoviceGuidanceForm::UniqueId();
    // A tip belongs to the road it was opened for, so it is closed on the next new road whatever
    // that road's type.
    if (UIUtility::IsFormOpenedOrOpening(guidance)) {
        UIUtility::CloseForm(guidance);
    }
    // A tip still opening cannot be closed, nor opened twice: this road shows none.
    if (nextRoadBestCarType != guideUnlockType || PlayerCarType() == nextRoadBestCarType ||
        UIUtility::IsFormOpenedOrOpening(guidance) || !HudRow() || !PlayerCar()) {
        return;
    }
    Report(GuideReport::Start);
    startGuidePositionZ = PlayerCar()->transform()->position().z;
    // The token is captured by value and tested first, so a press that arrives after the guide has
    // gone returns without touching the captured pointer.
    auto check = [this, token = Lifetime()] {
        if (!token.IsCancellationRequested()) {
            CheckTip();
        }
    };
    UIUtility::OpenForm(guidance, NoviceGuidanceForm::OpenParameter{nextRoadBestCarType, check});
}

// Without a setting or a car nothing is decided, and the tips stay on for a later press.
void NoviceGuideUnlockCarTipsSystem::CheckTip() {
    const GameSetting* setting = SettingUtility::GameSetting();
    const CarEntity* car = PlayerCar();
    if (!setting || !car) {
        return;
    }
    const float distance = startGuidePositionZ - car->transform()->position().z;
    if (setting->GuideProperty().UnlockFirstCarSuccessPerformanceDistance() > distance) {
        RemoveSelf();
    }
}

std::string NoviceGuideUnlockCarTipsSystem::GetCurrentGuideText() const {
    return UnlockGuideText(guideUnlockType);
}

}  // namespace game

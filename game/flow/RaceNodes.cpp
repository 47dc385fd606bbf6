/*
 * Runs one race from home screen to result as a chain of nodes, each leaving through
 * ExitProcedure, which enters the next node before it returns. The forms come first, then the
 * start sets up timer, HUD, camera and both cars within one call, and the racing node gathers
 * finish events until an update turns them into a win or a loss. Evaluation waits for the player's
 * car to run out, shows the result form and, after a win only, raises the level. Save data, cars
 * and forms are looked up through their systems when needed, so the nodes keep little state of
 * their own.
 */
#include "game/flow/RaceNodes.h"

#include <cmath>
#include <memory>
#include <string>

#include "engine/scene/GameObject.h"
#include "engine/tasks/Awaitables.h"
#include "framework/events/EventComponent.h"
#include "game/camera/CameraComponents.h"
#include "game/camera/CameraEntity.h"
#include "game/camera/LevelCameraSystem.h"
#include "game/car/CarAssembly.h"
#include "game/car/CarEntity.h"
#include "game/car/change/AiCarChangeSystem.h"
#include "game/car/change/PlayerCarChangeSystem.h"
#include "game/car/detectors/CarRoadDetector.h"
#include "game/car/engine/CarEngineAfterFinishLine.h"
#include "game/core/Framework.h"
#include "game/core/SystemEntry.h"
#include "game/data/save/GameDataSystem.h"
#include "game/data/settings/GameSetting.h"
#include "game/data/settings/SettingUtility.h"
#include "game/events/CarEventArgs.h"
#include "game/events/UIEventArgs.h"
#include "game/level/LevelRoadSystem.h"
#include "game/level/LevelTimerSystem.h"
#include "game/level/RoadEntity.h"
#include "game/level/SkyBoxSystem.h"
#include "game/level/UnlockRules.h"
#include "game/race/LevelCarSystem.h"
#include "game/services/analytics/ReportEventSystem.h"
#include "game/services/quality/QualitySystem.h"
#include "game/ui/UIUtility.h"
#include "game/ui/forms/HomeForm.h"
#include "game/ui/forms/LoseForm.h"
#include "game/ui/forms/WinForm.h"
#include "game/ui/hud/BattleForm.h"
#include "game/ui/hud/ChooseCarTypeForm.h"
#include "game/ui/hud/ControlForm.h"
#include "game/ui/hud/CurrentLevelProcessUpdater.h"
#include "game/ui/hud/NoviceGuideSystem.h"

namespace game {
namespace {

const GameSetting& Setting() {
    return *SettingUtility::GameSetting();
}

int CurrentLevel() {
    const GameDataSystem* data = GameDataSystem::Get();
    return data ? data->CurrentLevel() : 1;
}

int LoadLevelTimes() {
    const GameDataSystem* data = GameDataSystem::Get();
    return data ? data->LoadLevelTimes() : 0;
}

CarEntity* PlayerCar() {
    const PlayerCarChangeSystem* player = PlayerCarChangeSystem::Get();
    return player ? player->CurrentActiveCar() : nullptr;
}

// A form that closes itself: until it is neither open nor opening.
engine::Task<void> WaitFormGoneAsync(int formType) {
    co_await engine::WaitUntil([formType] { return !UIUtility::IsFormOpenedOrOpening(formType); });
}

}  // namespace

// --- UpgradePropertiesNode

void UpgradePropertiesNode::OnEnter() {
    // With a threshold of 3, levels 1 and 2 skip the form and level 3 is the first to show it. The
    // return is needed because the next node has already been entered by then.
    if (CurrentLevel() < Setting().LevelToShowUpgrade()) {
        ExitProcedure(FlowOutPort::UpdateComplete);
        return;
    }
    ShowHomeAsync().Forget();
}

void UpgradePropertiesNode::OnExit() {
    Unsubscribe();
}

engine::Task<void> UpgradePropertiesNode::ShowHomeAsync() {
    const std::shared_ptr<ProcedureNodeBase> self = shared_from_this();
    co_await UIUtility::OpenFormOrWaitingFormOpen(HomeForm::UniqueId());
    if (framework::EventComponent* bus = Framework::EventComponent(); bus && !leaving) {
        // Subscribed only once the form is open, so a touch during its opening does not dismiss
        // it.
        bus->Subscribe(OnPlayerTouchDownEventArgs::UniqueId(), this, &UpgradePropertiesNode::OnPlayerTouchDown);
        subscribed = true;
    }
}

void UpgradePropertiesNode::OnPlayerTouchDown(void* /*sender*/, OnPlayerTouchDownEventArgs& /*e*/) {
    if (leaving) {
        return;
    }
    // Set before the task starts, so that a further touch event cannot start a second leave and a
    // second exit.
    leaving = true;
    Unsubscribe();
    LeaveHomeAsync().Forget();
}

engine::Task<void> UpgradePropertiesNode::LeaveHomeAsync() {
    const std::shared_ptr<ProcedureNodeBase> self = shared_from_this();
    if (UIUtility::IsFormOpened(HomeForm::UniqueId())) {
        UIUtility::CloseForm(HomeForm::UniqueId());
    }
    co_await WaitFormGoneAsync(HomeForm::UniqueId());
    ExitProcedure(FlowOutPort::UpdateComplete);
}

void UpgradePropertiesNode::Unsubscribe() {
    if (!subscribed) {
        return;
    }
    subscribed = false;
    if (framework::EventComponent* bus = Framework::EventComponent()) {
        bus->Unsubscribe(OnPlayerTouchDownEventArgs::UniqueId(), this, &UpgradePropertiesNode::OnPlayerTouchDown);
    }
}

// --- ChooseCarTypeNode

void ChooseCarTypeNode::OnEnter() {
    if (CurrentLevel() < Setting().LevelToShowChooseCarTypeForm()) {
        ExitProcedure(FlowOutPort::UpdateComplete);
        return;
    }
    ChooseAsync().Forget();
}

engine::Task<void> ChooseCarTypeNode::ChooseAsync() {
    const std::shared_ptr<ProcedureNodeBase> self = shared_from_this();
    co_await UIUtility::OpenFormOrWaitingFormOpen(ChooseCarTypeForm::UniqueId());
    // The await above makes sure the form is there; without it this test could find no form yet
    // and leave at once.
    co_await WaitFormGoneAsync(ChooseCarTypeForm::UniqueId());
    ExitProcedure(FlowOutPort::UpdateComplete);
}

// --- LevelWaitingStartNode

void LevelWaitingStartNode::OnEnter() {
    if (ReportEventSystem* report = ReportEventSystem::Get()) {
        report->ReportLevelStart(CurrentLevel(), LoadLevelTimes());
    }
    SystemBase::Create<SkyBoxSystem>();
    // Stopped again in LevelRacingNode::ReportFinish when one car arrives alone, as is the
    // frame-rate recording started below.
    SystemBase::Create<LevelTimerSystem>()->StartWatch();
    // With a MaxLevel of 20, level 20 can still get the guide and level 21 cannot.
    if (Setting().GuideProperty().ShouldOpenGuideSystem() && Setting().MaxLevel() >= CurrentLevel()) {
        NoviceGuideSystem::TryOpenNoviceGuideSystem();
    }
    if (UIUtility::IsFormOpened(HomeForm::UniqueId())) {
        UIUtility::CloseForm(HomeForm::UniqueId());
    }
    UIUtility::CloseForm(ControlForm::UniqueId());
    UIUtility::OpenForm(BattleForm::UniqueId());
    PlayerCarChangeSystem* player = PlayerCarChangeSystem::Get();
    // Both change systems are used without a null check, so the level load must have created them
    // and placed their first cars.
    player->ResetPlayerChangeCarTime();
    if (const LevelCameraSystem* cameras = LevelCameraSystem::Get(); cameras && cameras->GetCameraEntity()) {
        CameraEntity* rig = cameras->GetCameraEntity();
        rig->SwitchToVirtualCameraConfig(&rig->FollowCamera(), true, true);
    }
    GameUtility::AddCarGameStartComponents(player->CurrentActiveCar());
    GameUtility::AddCarGameStartComponents(AiCarChangeSystem::Get()->CurrentActiveCar());
    if (QualitySystem* quality = QualitySystem::Get()) {
        quality->StartRecordAverageFrameRate();
    }
    // Must stay last: the racing node is entered inside this call, and the cars and HUD have to be
    // ready by then.
    ExitProcedure(FlowOutPort::LevelStart);
}

// --- LevelRacingNode

void LevelRacingNode::OnEnter() {
    carsFinishInCurrentFrame.clear();
    if (framework::EventComponent* bus = Framework::EventComponent()) {
        bus->Subscribe(OnCarReachFinishLineEventArgs::UniqueId(), this, &LevelRacingNode::OnCarReachFinishLine);
        subscribed = true;
    }
    SetRacing(true);
}

void LevelRacingNode::OnExit() {
    // Runs ahead of the early return, so the race flag is cleared even if no subscription was
    // made.
    SetRacing(false);
    if (!subscribed) {
        return;
    }
    subscribed = false;
    if (framework::EventComponent* bus = Framework::EventComponent()) {
        bus->Unsubscribe(OnCarReachFinishLineEventArgs::UniqueId(), this, &LevelRacingNode::OnCarReachFinishLine);
    }
}

void LevelRacingNode::SetRacing(bool racing) {
    if (LevelCarSystem* cars = LevelCarSystem::Get()) {
        cars->Race()->racing = racing;
    }
}

void LevelRacingNode::OnCarReachFinishLine(void* /*sender*/, OnCarReachFinishLineEventArgs& e) {
    // Only records the arrival. Deciding in OnUpdate lets two cars that arrive between updates be
    // seen together as a tie, and keeps the exit out of the event handler.
    carsFinishInCurrentFrame.push_back(e.CarEntity());
}

void LevelRacingNode::OnUpdate(float /*elapseSeconds*/, float /*realElapseSeconds*/) {
    const std::size_t count = carsFinishInCurrentFrame.size();
    if (count == 0 || count > 2) {
        return;
    }
    // Both in the same update: a tie counts as the player's win, and nothing is reported.
    const int port = count == 2 ? FlowOutPort::PlayerReachFinishLine : ReportFinish(*carsFinishInCurrentFrame[0]);
    // ReportFinish reads the player's progress from this form, so the form may be closed only
    // after it has run.
    UIUtility::CloseForm(BattleForm::UniqueId());
    ExitProcedure(port);
}

// Besides reporting, stops the frame-rate recording and the race watch and picks the exit port. A
// missing quality system, timer or battle form only puts a zero in the report; it does not change
// the port.
int LevelRacingNode::ReportFinish(const CarEntity& finished) {
    QualitySystem* quality = QualitySystem::Get();
    const int averageFrameRate = quality ? quality->StopRecordAverageFrameRate() : 0;
    auto* battle = UIUtility::GetForm<BattleForm>(BattleForm::UniqueId());
    const float playerProgress = battle && battle->Progress() ? battle->Progress()->GetPlayerProgress() : 0.0f;
    float raceSeconds = 0.0f;
    if (LevelTimerSystem* timer = LevelTimerSystem::Get()) {
        float scaled = 0.0f;
        timer->StopWatch(scaled, raceSeconds);
    }
    // This text is sent if there is no player car or no detector; a detector that has no current
    // road gives an empty string instead.
    std::string endRoad = "unknow";
    const CarEntity* player = PlayerCar();
    const auto* detector = player ? player->GetComponent<CarRoadDetector>(CarRoadDetector::UniqueId()) : nullptr;
    if (detector) {
        const RoadEntity* road = detector->CurrentRoad();
        endRoad = road ? road->gameObject()->name() : std::string();
    }
    const bool win = finished.IsPlayer();
    if (ReportEventSystem* report = ReportEventSystem::Get()) {
        // A win reports full progress, 1.0, whatever the form last showed; a loss reports the
        // form's figure, say 0.8.
        report->ReportGameResult(CurrentLevel(), LoadLevelTimes(), averageFrameRate, raceSeconds,
                                 win ? 1.0f : playerProgress, endRoad, win ? "Win" : "Lose");
    }
    return win ? FlowOutPort::PlayerReachFinishLine : FlowOutPort::NpcReachFinishLine;
}

// --- Evaluation

engine::Task<void> EvaluationBaseNode::WaitPlayerRunOutAsync() {
    // The absence of the component is the signal to go on. The car is looked up again at each
    // check, so the wait follows the current car and also ends if there is none.
    co_await engine::WaitUntil([] {
        const CarEntity* car = PlayerCar();
        return !car || !car->ContainComponent(CarEngineAfterFinishLine::UniqueId());
    });
}

void EvaluationSuccessNode::OnEnter() {
    EvaluateAsync().Forget();
}

engine::Task<void> EvaluationSuccessNode::EvaluateAsync() {
    const std::shared_ptr<ProcedureNodeBase> self = shared_from_this();
    if (const LevelCameraSystem* cameras = LevelCameraSystem::Get(); cameras && cameras->GetCameraEntity()) {
        CameraEntity* rig = cameras->GetCameraEntity();
        // The camera component goes on before the wait, so it is there while the car runs out; the
        // check keeps it from being added twice.
        if (!rig->ContainComponent(FinishLineCamera::UniqueId())) {
            rig->AddComponent<FinishLineCamera>();
        }
    }
    co_await WaitPlayerRunOutAsync();
    SystemEntry::RemoveSystem(SkyBoxSystem::UniqueId());

    // The callback owns a share of the flag, so it may fire even after this coroutine is gone;
    // `done` stays in the frame, which keeps the raw pointer below valid during the wait.
    auto done = std::make_shared<bool>(false);
    WinForm::OpenParameter parameter;
    parameter.onComplete = [done] { *done = true; };
    parameter.gainCoinCount = Setting().SuccessGainCoin();
    if (Setting().MaxLevel() >= CurrentLevel()) {
        GameUtility::GetLevelPassUnlockCarProgress(parameter.nextUnlockCarType, parameter.nextUnlockCarProcess,
                                                   parameter.lastUnlockCarProcess);
    }
    UIUtility::OpenForm(WinForm::UniqueId(), parameter);
    const bool* flag = done.get();
    co_await engine::WaitUntil([flag] { return *flag; });

    GameDataSystem* data = GameDataSystem::Get();
    // Reported before the level goes up: a win on level 5 is filed under 5, and only then does the
    // next level become current for LoadNextLevelNode to load.
    if (ReportEventSystem* report = ReportEventSystem::Get(); report && data) {
        report->ReportGameFinish(CurrentLevel(), LoadLevelTimes(), "Win", Setting().SuccessGainCoin(), data->Coin());
    }
    if (data) {
        data->IncreaseLevel();
    }
    ExitProcedure(FlowOutPort::EvaluationComplete);
}

void EvaluationFailNode::OnEnter() {
    EvaluateAsync().Forget();
}

engine::Task<void> EvaluationFailNode::EvaluateAsync() {
    const std::shared_ptr<ProcedureNodeBase> self = shared_from_this();
    // No finish camera is added here and the level is not raised below, so the same level is
    // loaded again after unloading.
    co_await WaitPlayerRunOutAsync();
    SystemEntry::RemoveSystem(SkyBoxSystem::UniqueId());

    auto done = std::make_shared<bool>(false);
    LoseForm::OpenParameter parameter;
    parameter.onComplete = [done] { *done = true; };
    UIUtility::OpenForm(LoseForm::UniqueId(), parameter);
    const bool* flag = done.get();
    co_await engine::WaitUntil([flag] { return *flag; });

    // Unlike the win report, this one goes out without save data too, with level 1, no loads and 0
    // coins.
    if (ReportEventSystem* report = ReportEventSystem::Get()) {
        const GameDataSystem* data = GameDataSystem::Get();
        report->ReportGameFinish(CurrentLevel(), LoadLevelTimes(), "Lose", Setting().SuccessGainCoin(),
                                 data ? data->Coin() : 0);
    }
    ExitProcedure(FlowOutPort::EvaluationComplete);
}

}  // namespace game

/*
 * Follows the running flow node at the end of each frame and turns what it sees into one
 * RaceResult per race. AfterFrame moves through three states: waiting, racing while the race node
 * runs, and evaluating until the level unloads. Begin starts a fresh result, Record adds each
 * frame's speeds and positions, and End works out winner, time and margin. Meanwhile two event
 * handlers collect the cars at the finish and the change requests. The finished result goes to the
 * callback when unloading begins.
 */
#include "app/session/RaceRecorder.h"

#include <fmt/format.h>

#include <cmath>
#include <exception>
#include <optional>
#include <utility>

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/scene/Transform.h"
#include "framework/events/EventComponent.h"
#include "game/car/CarEntity.h"
#include "game/car/change/AiCarChangeSystem.h"
#include "game/car/change/PlayerCarChangeSystem.h"
#include "game/car/engine/CarEngine.h"
#include "game/core/Framework.h"
#include "game/data/save/GameDataSystem.h"
#include "game/events/CarEventArgs.h"
#include "game/flow/GameProcedure.h"
#include "game/flow/LoadNodes.h"
#include "game/flow/RaceNodes.h"
#include "game/level/LevelTimerSystem.h"

namespace app::session {
namespace {

// The side's speed while its car still races (has its engine); nothing after its run-out began.
std::optional<float> RacingSpeedOf(const game::CarChangeSystem* side) {
    // A missing side, a missing car and a car without its engine all give nothing, so Record keeps
    // the last racing speed.
    const game::CarEntity* car = side ? side->CurrentActiveCar() : nullptr;
    if (!car || !car->ContainComponent(game::CarEngine::UniqueId())) {
        return std::nullopt;
    }
    return car->Speed();
}

}  // namespace

// The hook holds `this`, so the recorder must not move while it is registered.
RaceRecorder::RaceRecorder(std::string autoplayName, unsigned raceSeed, float maxSeconds, RaceDone done)
    : autoplay(std::move(autoplayName)),
      seed(raceSeed),
      maxRaceSeconds(maxSeconds),
      onRaceDone(std::move(done)),
      hook(engine::MainLoop::AddHook(engine::LoopStage::EndOfFrame, 0, [this] { AfterFrame(); })) {
    // Two cars race, and OnCarReachFinishLine never stores more than two.
    finished.reserve(2);
    // The whole track up front: race frames allocate nothing.
    margin.Reserve(static_cast<std::size_t>(std::ceil(maxRaceSeconds * 60.0f)) + 2);
}

RaceRecorder::~RaceRecorder() {
    // Removed first, so no later frame can call into a recorder that is going away.
    engine::MainLoop::RemoveHook(hook);
    // A destructor must not throw: a bus that refuses the unsubscription is only logged.
    try {
        Unsubscribe();
    } catch (const std::exception& e) {
        engine::Debug::LogException(e);
    }
}

// The order of the steps allows a race to be recorded, ended and handed over in one frame, should
// the flow already be unloading when the race node is gone.
void RaceRecorder::AfterFrame() {
    game::ProcedureNodeBase* node = game::GameProcedure::RunningNode();
    const bool inRace = game::IsNode<game::LevelRacingNode>(node);
    // The race starts at the end of the frame that entered its node: its frames are the next ones.
    if (inRace && !racing) {
        Begin();
        return;
    }
    if (racing || evaluating) {
        // Runs on through the evaluation, and in unscaled time, so a slowed or paused game clock
        // does not hold it back.
        sinceStart += engine::Time::unscaledDeltaTime();
    }
    if (racing) {
        // Also done in the frame that has just left the race node, so the last sample is in the
        // track before End computes the margin from it.
        Record();
    }
    if (racing && !inRace) {
        racing = false;
        evaluating = true;
        End();
    }
    const bool unloading = game::IsNode<game::UnloadLevelNode>(node) || game::IsNode<game::LoadNextLevelNode>(node);
    if (evaluating && unloading) {
        evaluating = false;
        ++racesDone;
        // Unsubscribed between races; Begin subscribes again for the next one.
        Unsubscribe();
        if (onRaceDone) {
            onRaceDone(current);
        }
    }
}

// Clears all that belongs to one race but not `racesDone`. The winner starts as "None" and stays
// so if no car finishes. Without save data the level is 0.
void RaceRecorder::Begin() {
    racing = true;
    over = false;
    evaluating = false;
    sinceStart = 0.0;
    finished.clear();
    margin.Clear();
    const game::GameDataSystem* data = game::GameDataSystem::Get();
    current = race::RaceResult{};
    current.level = data ? data->Level() : 0;
    current.autoplay = autoplay;
    current.seed = seed;
    current.winner = "None";
    Subscribe();
}

void RaceRecorder::Record() {
    if (const std::optional<float> speed = RacingSpeedOf(game::PlayerCarChangeSystem::Get())) {
        current.playerFinalSpeed = *speed;
    }
    if (const std::optional<float> speed = RacingSpeedOf(game::AiCarChangeSystem::Get())) {
        current.npcFinalSpeed = *speed;
    }
    const auto* player = game::PlayerCarChangeSystem::Get();
    const auto* npc = game::AiCarChangeSystem::Get();
    const game::LevelTimerSystem* timer = game::LevelTimerSystem::Get();
    // A sample needs both cars and the timer, because the margin compares two positions at one
    // moment.
    if (player && npc && timer && player->CurrentActiveCar() && npc->CurrentActiveCar()) {
        margin.Record(timer->RacingSeconds(), player->CurrentActiveCar()->transform()->position().z,
                      npc->CurrentActiveCar()->transform()->position().z);
    }
    ++current.frames;
    // The limit counts only while no car has finished. `racing` stays true here; GameSession reads
    // the error after the frame and ends the session.
    if (timer && timer->RacingSeconds() > maxRaceSeconds && finished.empty()) {
        current.error = fmt::format("no car reached the finish within {} s", maxRaceSeconds);
        over = true;
    }
}

// `finished` holds the cars in the order of their events. One entry decides the winner by its
// side, two are a tie, and none leaves the race unfinished with "None".
void RaceRecorder::End() {
    over = true;
    current.finished = !finished.empty();
    if (finished.size() >= 2) {
        current.win = true;  // both cars in the same update: a tie counts as the player's
        current.winner = "Both";
    } else if (finished.size() == 1) {
        current.win = finished.front()->IsPlayer();
        current.winner = current.win ? "Player" : "Npc";
    }
    if (const game::LevelTimerSystem* timer = game::LevelTimerSystem::Get()) {
        current.raceSeconds = timer->RealRacingSeconds();
    }
    // If the player's side is already gone, the count and the bonus keep their zeros.
    if (const auto* player = game::PlayerCarChangeSystem::Get()) {
        current.perfectChanges = player->PerfectChangeCount();
        current.playerBonusRate = player->PlayerPerfectChangeCarSpeedUpTotalRate();
    }
    current.marginMetres = margin.Metres();
    current.marginSeconds = margin.Seconds();
}

void RaceRecorder::Subscribe() {
    framework::EventComponent* bus = game::Framework::EventComponent();
    // Without a bus the flag stays false, so Unsubscribe has nothing to undo and the next Begin
    // tries again.
    if (subscribed || !bus) {
        return;
    }
    subscribed = true;
    bus->Subscribe(game::OnCarReachFinishLineEventArgs::UniqueId(), this, &RaceRecorder::OnCarReachFinishLine);
    bus->Subscribe(game::OnPlayerClickChangeCarEventArgs::UniqueId(), this, &RaceRecorder::OnPlayerClickChangeCar);
}

void RaceRecorder::Unsubscribe() {
    framework::EventComponent* bus = game::Framework::EventComponent();
    if (!subscribed) {
        return;
    }
    // Cleared even when the bus is already gone, so a later call does nothing.
    subscribed = false;
    if (bus) {
        bus->Unsubscribe(game::OnCarReachFinishLineEventArgs::UniqueId(), this, &RaceRecorder::OnCarReachFinishLine);
        bus->Unsubscribe(game::OnPlayerClickChangeCarEventArgs::UniqueId(), this,
                         &RaceRecorder::OnPlayerClickChangeCar);
    }
}

void RaceRecorder::OnCarReachFinishLine(void* /*sender*/, game::OnCarReachFinishLineEventArgs& e) {
    // Events outside the race are ignored, so a car that crosses the line during the evaluation
    // cannot change the result.
    if (racing && finished.size() < 2) {
        finished.push_back(e.CarEntity());
    }
}

void RaceRecorder::OnPlayerClickChangeCar(void* /*sender*/, game::OnPlayerClickChangeCarEventArgs& /*e*/) {
    // Requests count only during the race, whatever the game makes of them.
    if (racing) {
        ++current.changes;
    }
}

}  // namespace app::session

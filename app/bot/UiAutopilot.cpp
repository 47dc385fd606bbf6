/*
 * Decides once per frame what a player would tap and sends it as a screen tap, from an Update
 * hook. Menus come first: a guide, dialog or home screen takes the frame even if no tap was made,
 * and the race is looked at only when none is there and the racing node runs. Menu taps are paced
 * by a countdown in unscaled time, race taps by the game time spent on the current road segment.
 */
#include "app/bot/UiAutopilot.h"

#include <array>
#include <cstddef>

#include "app/bot/FormButtons.h"
#include "app/bot/ScreenTap.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "game/car/CarEntity.h"
#include "game/car/change/PlayerCarChangeSystem.h"
#include "game/car/detectors/CarRoadDetector.h"
#include "game/flow/GameProcedure.h"
#include "game/flow/RaceNodes.h"
#include "game/level/LevelRoadSystem.h"
#include "game/level/RoadEntity.h"

namespace app::bot {
namespace {

// Before the platform's pointers are dispatched, after the frame's input began.
constexpr int kTapHookOrder = -950;

}  // namespace

// The countdown starts full, so the first menu tap waits one pause too. The hook holds this
// object's address, so the destructor has to remove it.
UiAutopilot::UiAutopilot(race::Autoplay playMode, float reaction, float pauseSeconds)
    : mode(playMode),
      reactionSeconds(reaction),
      menuPauseSeconds(pauseSeconds),
      menuPause(pauseSeconds),
      hook(engine::MainLoop::AddHook(engine::LoopStage::Update, kTapHookOrder, [this] { Act(); })) {}

UiAutopilot::~UiAutopilot() {
    engine::MainLoop::RemoveHook(hook);
}

void UiAutopilot::Act() {
    if (paused || PressMenus()) {
        return;
    }
    if (game::IsNode<game::LevelRacingNode>(game::GameProcedure::RunningNode())) {
        DriveRace();
    }
}

bool UiAutopilot::PressMenus() {
    // Runs down during the race as well, so a menu that opens after a longer race can be tapped at
    // once.
    menuPause -= engine::Time::unscaledDeltaTime();
    const bool ready = menuPause <= 0.0f;
    // The guide stops the race until its button is pressed; the screens after it wait for theirs.
    for (const engine::RectTransform* button : {GuideButton(), DialogButton()}) {
        if (button) {
            // A refused tap leaves the countdown spent, so it is tried again next frame.
            if (ready && TapAt(button)) {
                menuPause = menuPauseSeconds;
            }
            return true;
        }
    }
    if (!HomeOpen()) {
        return false;
    }
    if (ready) {
        bool bought = false;
        // One purchase per pause: the first affordable card that takes the tap. The start point is
        // tapped only when none did.
        for (const UpgradeCard& card : UpgradeCards()) {
            if (card.affordable && TapAt(card.rect)) {
                bought = true;
                break;
            }
        }
        if (!bought) {
            if (const std::optional<engine::Vector2> start = StartPoint()) {
                TapAt(*start);
            }
        }
        menuPause = menuPauseSeconds;
    }
    return true;
}

void UiAutopilot::DriveRace() {
    const game::PlayerCarChangeSystem* player = game::PlayerCarChangeSystem::Get();
    const game::CarEntity* car = player ? player->CurrentActiveCar() : nullptr;
    const auto* detector = car ? car->GetComponent<game::CarRoadDetector>(game::CarRoadDetector::UniqueId()) : nullptr;
    const game::RoadEntity* current = detector ? detector->CurrentRoad() : nullptr;
    if (!current) {
        return;
    }
    // A new segment restarts the clock at zero. With a reaction of 0.25 s and frames of 0.125 s,
    // the decision falls in the third frame on it.
    if (current != road) {
        road = current;
        onRoadSeconds = 0.0f;
        decided = false;
    } else {
        onRoadSeconds += engine::Time::deltaTime();
    }
    if (decided || onRoadSeconds < reactionSeconds) {
        return;
    }
    const game::CarType choice = Choose(*current, car->CarType());
    // A button that is not there yet (the HUD grows during a guide) is looked for again next frame.
    decided = choice == game::CarType::None || TapVehicle(choice);
}

game::CarType UiAutopilot::Choose(const game::RoadEntity& on, game::CarType current) const {
    const game::CarType best = on.BestCarType();
    switch (mode) {
        case race::Autoplay::Perfect:
            return current == best ? game::CarType::None : best;
        case race::Autoplay::Wrong:
            return current == best ? RandomWrongType(best) : game::CarType::None;
        case race::Autoplay::Idle:
            break;
    }
    return game::CarType::None;
}

game::CarType UiAutopilot::RandomWrongType(game::CarType best) const {
    const game::LevelRoadSystem* roads = game::LevelRoadSystem::Get();
    if (!roads) {
        return game::CarType::None;
    }
    // A tap in the race makes no list: a level has only a handful of vehicle types.
    std::array<game::CarType, 32> wrong{};
    int count = 0;
    for (game::CarType type : roads->LevelCarTypeSet()) {
        if (type != best && count < static_cast<int>(wrong.size())) {
            wrong[static_cast<std::size_t>(count++)] = type;
        }
    }
    // The draw must stay below count, which is one past the last filled entry; with no wrong type
    // nothing is drawn.
    return count == 0 ? game::CarType::None : wrong[static_cast<std::size_t>(engine::Random::Range(0, count))];
}

bool UiAutopilot::TapVehicle(game::CarType type) {
    // Only a tap that was sent is counted; after false the caller chooses and tries again next
    // frame.
    const engine::RectTransform* button = VehicleButtonOf(type);
    if (button && TapAt(button)) {
        ++vehicleTaps;
        return true;
    }
    return false;
}

}  // namespace app::bot

/*
 * Each frame, Update follows the road segment under the player's current car, waits out the
 * reaction time and makes one decision for that segment. Choose turns the mode and the segment's
 * best type into a request or None, and Tap sends the request over the event bus.
 */
#include "app/race/RaceAutopilot.h"

#include <vector>

#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "framework/events/EventComponent.h"
#include "game/car/CarEntity.h"
#include "game/car/change/PlayerCarChangeSystem.h"
#include "game/car/detectors/CarRoadDetector.h"
#include "game/core/Framework.h"
#include "game/events/CarEventArgs.h"
#include "game/level/LevelRoadSystem.h"
#include "game/level/RoadEntity.h"

namespace app::race {

void RaceAutopilot::Configure(Autoplay value, float reaction) {
    mode = value;
    reactionSeconds = reaction;
}

void RaceAutopilot::Update() {
    const game::PlayerCarChangeSystem* player = game::PlayerCarChangeSystem::Get();
    const game::CarEntity* car = player ? player->CurrentActiveCar() : nullptr;
    const auto* detector = car ? car->GetComponent<game::CarRoadDetector>(game::CarRoadDetector::UniqueId()) : nullptr;
    const game::RoadEntity* current = detector ? detector->CurrentRoad() : nullptr;
    if (!racing || !current) {
        return;
    }
    // A new segment is known by its address and starts the clock at 0. With a reaction time of
    // 0.25 s and frames of 0.1 s, the decision falls on the third frame after it.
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
    // Set before choosing, so a decision not to tap also uses up the segment.
    decided = true;
    const game::CarType choice = Choose(*current, car->CarType());
    if (choice != game::CarType::None) {
        Tap(choice);
    }
}

game::CarType RaceAutopilot::Choose(const game::RoadEntity& on, game::CarType current) const {
    const game::CarType best = on.BestCarType();
    switch (mode) {
        case Autoplay::Perfect:
            return current == best ? game::CarType::None : best;
        case Autoplay::Wrong:
            return current == best ? RandomWrongType(best) : game::CarType::None;
        case Autoplay::Idle:
            break;
    }
    return game::CarType::None;
}

game::CarType RaceAutopilot::RandomWrongType(game::CarType best) const {
    const game::LevelRoadSystem* roads = game::LevelRoadSystem::Get();
    if (!roads) {
        return game::CarType::None;
    }
    std::vector<game::CarType> wrong;
    for (game::CarType type : roads->LevelCarTypeSet()) {
        if (type != best) {
            wrong.push_back(type);
        }
    }
    // None when the level offers no type but the best.
    return wrong.empty() ? game::CarType::None : wrong[engine::Random::Range(0, static_cast<int>(wrong.size()))];
}

void RaceAutopilot::Tap(game::CarType type) {
    framework::EventComponent* bus = game::Framework::EventComponent();
    if (!bus) {
        return;
    }
    bus->Fire(this, game::OnPlayerClickChangeCarEventArgs::Create(type));
    // Counts requests sent, whether or not a change follows.
    ++requests;
}

}  // namespace app::race

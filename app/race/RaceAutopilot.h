#pragma once

#include "app/race/RaceOptions.h"
#include "engine/scene/Behaviour.h"
#include "game/core/CarType.h"

namespace game {
class RoadEntity;
}

namespace app::race {

// Plays the player's side of a headless race by tapping vehicle buttons: each request is an
// OnPlayerClickChangeCarEventArgs on the event bus, exactly what the HUD sends. It looks at the road
// under the player's car, as a player looks at the screen, and decides once per segment, a reaction
// time after the car reached it. The wrong player's choice among the wrong types is drawn from the
// engine's seeded random numbers.
class RaceAutopilot final : public engine::Behaviour {
public:
    void Configure(Autoplay mode, float reactionSeconds);
    // Taps are made only while the race runs.
    void SetRacing(bool value) { racing = value; }
    int Requests() const { return requests; }

protected:
    void Update() override;

private:
    // The type to ask for on `road` with the car of `current` type, or None for no tap.
    game::CarType Choose(const game::RoadEntity& road, game::CarType current) const;
    game::CarType RandomWrongType(game::CarType best) const;
    void Tap(game::CarType type);

    Autoplay mode = Autoplay::Idle;
    float reactionSeconds = 0.25f;
    bool racing = false;
    const game::RoadEntity* road = nullptr;  // the segment last seen under the car
    float onRoadSeconds = 0.0f;              // game seconds since it was first seen
    bool decided = false;                    // the segment has had its decision
    int requests = 0;
};

}  // namespace app::race

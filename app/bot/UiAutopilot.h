#pragma once

#include "app/race/RaceOptions.h"
#include "engine/core/MainLoop.h"
#include "game/core/CarType.h"

namespace game {
class RoadEntity;
}

namespace app::bot {

// Plays the whole game through the screen, as a person with a finger does: taps the home screen's
// upgrades it can afford and then its start area, the vehicle choice's accept button, the guide's
// highlighted button, the result screens' buttons, and in the race the vehicle buttons. Each tap is
// a pointer press and release at the button's place, delivered like the platform's; what is
// covered cannot be tapped.
//
// In the race it looks at the road under the player's car and decides once per segment, a reaction
// time after the car reached it; the wrong player's choice among the wrong types is drawn from the
// engine's seeded random numbers. Between two menu taps it waits as a person would.
class UiAutopilot {
public:
    UiAutopilot(race::Autoplay mode, float reactionSeconds, float menuPauseSeconds = kMenuPauseSeconds);
    ~UiAutopilot();
    UiAutopilot(const UiAutopilot&) = delete;
    UiAutopilot& operator=(const UiAutopilot&) = delete;

    int VehicleTaps() const { return vehicleTaps; }
    // A paused bot taps nothing (a picture of a screen it would leave at once).
    void SetPaused(bool value) { paused = value; }

    static constexpr float kMenuPauseSeconds = 0.4f;  // real seconds between two menu taps, by default

private:
    void Act();
    bool PressMenus();
    void DriveRace();
    // The type to ask for on `road` with the car of `current` type, or None for no tap.
    game::CarType Choose(const game::RoadEntity& road, game::CarType current) const;
    game::CarType RandomWrongType(game::CarType best) const;
    bool TapVehicle(game::CarType type);

    race::Autoplay mode;
    float reactionSeconds;
    float menuPauseSeconds;
    float menuPause;
    engine::MainLoop::HookId hook;
    const game::RoadEntity* road = nullptr;  // the segment last seen under the car
    float onRoadSeconds = 0.0f;              // game seconds since it was first seen
    bool decided = false;                    // the segment has had its decision
    int vehicleTaps = 0;
    bool paused = false;
};

}  // namespace app::bot

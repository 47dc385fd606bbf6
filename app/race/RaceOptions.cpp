/*
 * Maps the autopilot modes to their lower-case names and back; matching is exact, so "Perfect"
 * gives nothing, and a name from AutoplayName parses back to the same mode.
 */
#include "app/race/RaceOptions.h"

namespace app::race {

std::optional<Autoplay> ParseAutoplay(std::string_view text) {
    if (text == "perfect") return Autoplay::Perfect;
    if (text == "wrong") return Autoplay::Wrong;
    if (text == "idle") return Autoplay::Idle;
    return std::nullopt;
}

std::string_view AutoplayName(Autoplay autoplay) {
    switch (autoplay) {
        case Autoplay::Perfect:
            return "perfect";
        case Autoplay::Wrong:
            return "wrong";
        case Autoplay::Idle:
            return "idle";
    }
    return "";
}

}  // namespace app::race

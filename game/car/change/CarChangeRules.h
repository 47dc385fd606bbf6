#pragma once

#include <cstdint>
#include <optional>

#include "engine/math/Vector3.h"
#include "game/core/CarType.h"

namespace game {

// The opponent's two ways of changing vehicle.
enum class AiBehaviourType : std::int32_t {
    Smart = 0,   // takes the best vehicle of its segment at once
    Stupid = 1,  // first drives a set distance into each segment in its previous vehicle
};

// How one change request of the player counts.
enum class PlayerChangeJudgement {
    Perfect,  // the right vehicle within the window after a new terrain began
    Wrong,    // not the best vehicle of the current segment
    Neutral,  // right vehicle, but too late (or still on the first two segments)
};

// What the player's side knows when a change request arrives.
struct PlayerChangeSituation {
    float carZ = 0.0f;                        // m: the current car's Z
    float secondRoadExitZ = 0.0f;             // m: Z of the exit of the road list's second entry
    CarType roadBestCarType = CarType::None;  // best type of the segment under the car
    CarType requestedType = CarType::None;
    float playerChangeCarTime = 0.0f;   // s since the car reached a segment of a new best type
    float perfectChangeCarTime = 0.0f;  // s: the perfect-change window (game setting)
};

// Perfect when the car is at most 1 m short of the second segment's exit or past it, the request is
// the segment's best type and the window (strict) has not closed; else wrong when the request is
// not the best type; else neutral.
PlayerChangeJudgement JudgePlayerChange(const PlayerChangeSituation& situation);

// The player's perfect-change bookkeeping.
struct PerfectChangeState {
    float totalRate = 0.0f;  // speed bonus: the engine's target is BaseSpeed x (1 + this)
    int perfectCount = 0;    // consecutive perfect changes shown on the hint form
};

// What the perfect-change hint form is asked to show after a request.
struct PerfectChangeHint {
    enum class Kind { None, Position, Hide };
    Kind kind = Kind::None;
    bool isPerfect = false;  // for Position
    int index = 0;           // for Position

    friend bool operator==(const PerfectChangeHint&, const PerfectChangeHint&) = default;
};

// Applies a judgement: a perfect change adds `rateStep` to the bonus without limit and, with the
// form open, counts up to (roadEntryCount - 3) and shows the perfect hint at count - 1; a wrong one
// drops the whole bonus and, with the form open, shows the wrong hint and resets the count; a
// neutral one only hides the hint. Without the form the count is neither counted nor reset.
PerfectChangeHint ApplyPlayerChange(PerfectChangeState& state, PlayerChangeJudgement judgement, float rateStep,
                                    bool formOpen, int roadEntryCount);

// Where a changed-in car appears: the old car's place, lifted to the start height when below it.
engine::Vector3 ChangedCarPosition(const engine::Vector3& oldCarPosition, float startHeight);

// The opponent acts only once it is within the reference distance of the start segment's exit
// (strictly: opponentZ > startExitZ - referenceDistance).
bool AiActsAt(float opponentZ, float startExitZ, float referenceDistance);

// Stupid when the opponent leads the player by at least the reference distance, else smart; without
// a player car the mode stays as it is.
AiBehaviourType NextAiBehaviour(AiBehaviourType current, std::optional<float> playerZ, float opponentZ,
                                float referenceDistance);

// A stupid opponent changes only once it is strictly more than `changeDistance` into its segment.
bool StupidAiChangesAt(float opponentZ, float roadEntranceZ, float changeDistance);

}  // namespace game

/*
 * Decides how vehicle changes count and when the opponent acts, purely from the values passed in.
 * A player request is first turned into a judgement, which then updates the caller's bonus and
 * hint count and yields what the hint should show. The remaining functions place the new car and
 * make the opponent's choices from Z positions.
 */
#include "game/car/change/CarChangeRules.h"

#include <algorithm>

namespace game {

namespace {

// Metres short of the second segment's exit from which a perfect change counts.
constexpr float kPerfectChangeLeadIn = 1.0f;

// The hint counter stops growing at the road's middle segments less one.
constexpr int kHintEntriesNotCounted = 3;

}  // namespace

PlayerChangeJudgement JudgePlayerChange(const PlayerChangeSituation& s) {
    const bool rightType = s.roadBestCarType == s.requestedType;
    // With the second exit at Z 50 and a window of 2 s, a right request at Z 49 after 1.9 s is
    // perfect, while at Z 48.9 or after exactly 2 s it is neutral.
    if (s.carZ >= s.secondRoadExitZ - kPerfectChangeLeadIn && rightType &&
        s.playerChangeCarTime < s.perfectChangeCarTime) {
        return PlayerChangeJudgement::Perfect;
    }
    return rightType ? PlayerChangeJudgement::Neutral : PlayerChangeJudgement::Wrong;
}

PerfectChangeHint ApplyPlayerChange(PerfectChangeState& state, PlayerChangeJudgement judgement, float rateStep,
                                    bool formOpen, int roadEntryCount) {
    switch (judgement) {
        case PlayerChangeJudgement::Perfect:
            state.totalRate += rateStep;
            if (!formOpen) {
                return {};
            }
            // With 6 entries the count stops at 3, so the index runs 0, 1, 2 and then stays at 2,
            // while the bonus above keeps growing.
            if (state.perfectCount < roadEntryCount - kHintEntriesNotCounted) {
                ++state.perfectCount;
            }
            return {PerfectChangeHint::Kind::Position, true, state.perfectCount - 1};
        case PlayerChangeJudgement::Wrong:
            state.totalRate = 0.0f;
            if (!formOpen) {
                return {};
            }
            state.perfectCount = 0;
            return {PerfectChangeHint::Kind::Position, false, 0};
        case PlayerChangeJudgement::Neutral:
            break;
    }
    return formOpen ? PerfectChangeHint{PerfectChangeHint::Kind::Hide, false, 0} : PerfectChangeHint{};
}

engine::Vector3 ChangedCarPosition(const engine::Vector3& p, float startHeight) {
    return {p.x, std::max(startHeight, p.y), p.z};
}

bool AiActsAt(float opponentZ, float startExitZ, float referenceDistance) {
    return opponentZ > startExitZ - referenceDistance;
}

AiBehaviourType NextAiBehaviour(AiBehaviourType current, std::optional<float> playerZ, float opponentZ,
                                float referenceDistance) {
    if (!playerZ) {
        return current;
    }
    // With a reference distance of 30, an opponent at 130 and a player at 100 give -30, which
    // already selects Stupid; a player at 101 gives Smart.
    return *playerZ - opponentZ <= -referenceDistance ? AiBehaviourType::Stupid : AiBehaviourType::Smart;
}

bool StupidAiChangesAt(float opponentZ, float roadEntranceZ, float changeDistance) {
    return opponentZ - roadEntranceZ > changeDistance;
}

}  // namespace game

/*
 * Derives the player's final lead from the recorded samples: metres from the last one, seconds by
 * searching for when the leader passed the trailing car's present position.
 */
#include "app/race/RaceMargin.h"

namespace app::race {

float RaceMargin::Metres() const {
    return track.empty() ? 0.0f : track.back().playerZ - track.back().npcZ;
}

float RaceMargin::Seconds() const {
    if (track.empty()) {
        return 0.0f;
    }
    const Sample& now = track.back();
    const bool playerLeads = now.playerZ >= now.npcZ;
    const float trailerZ = playerLeads ? now.npcZ : now.playerZ;
    auto leaderZ = [playerLeads](const Sample& s) { return playerLeads ? s.playerZ : s.npcZ; };
    float passedAt = track.front().seconds;  // a trailer that never got past the leader's first record
    for (std::size_t i = 0; i < track.size(); ++i) {
        if (leaderZ(track[i]) < trailerZ) {
            continue;
        }
        passedAt = track[i].seconds;
        if (i > 0) {
            const float before = leaderZ(track[i - 1]);
            const float after = leaderZ(track[i]);
            // Interpolates between two frames. With the trailer now at 90 and the leader at 85 at
            // 8 s and 95 at 9 s, the share is 0.5 and the passing time 8.5 s; at 10 s the gap is
            // 1.5 s.
            const float share = after > before ? (trailerZ - before) / (after - before) : 1.0f;
            passedAt = track[i - 1].seconds + share * (track[i].seconds - track[i - 1].seconds);
        }
        break;
    }
    const float gap = now.seconds - passedAt;
    return playerLeads ? gap : -gap;
}

}  // namespace app::race

#pragma once

#include <cstddef>
#include <vector>

namespace app::race {

// Where both cars were, frame by frame, so that the race can tell at the finish by how much the
// player led or trailed: in metres, and in seconds, the time since the leader passed the point the
// other car has reached (the gap a race commentator gives).
class RaceMargin {
public:
    void Reserve(std::size_t samples) { track.reserve(samples); }
    void Clear() { track.clear(); }
    void Record(float seconds, float playerZ, float npcZ) { track.push_back({seconds, playerZ, npcZ}); }
    bool Empty() const { return track.empty(); }

    // The player's lead at the last record; negative when the opponent leads.
    float Metres() const;
    // The same lead in seconds, with the same sign.
    float Seconds() const;

private:
    struct Sample {
        float seconds;
        float playerZ;
        float npcZ;
    };
    std::vector<Sample> track;
};

}  // namespace app::race

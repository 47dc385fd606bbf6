#pragma once

#include <array>
#include <vector>

namespace engine {
class RandomGenerator;
}

namespace game {

// The three reels of the vehicle choice, as car ids. Reel r shows (r + 1) x changeCount random ids
// and then stops on finals[r]. Each random id differs from the reel's previous one and from what
// the reels before it show at that moment: a reel still running shows the id at the same position,
// a stopped reel its final id. The reels step together, so "the same moment" is the same position.
// Where the rule leaves nothing to draw (a table of very few vehicles) only the reel's previous id
// is left out, or nothing.
using ChooseCarReelList = std::array<std::vector<int>, 3>;
ChooseCarReelList BuildChooseCarReels(const std::vector<int>& initList, const std::array<int, 3>& finals,
                                      int changeCount, engine::RandomGenerator& random);

}  // namespace game

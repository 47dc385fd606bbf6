/*
 * Fills three id sequences for the vehicle choice's reels from an id list, the final ids and a
 * random generator. The reels are built in index order, because each draw for a reel looks up what
 * the finished reels before it show at the same position. Draw makes the choice and loosens its
 * exclusions step by step, so it returns an id as long as the list is not empty.
 */
#include "game/ui/hud/ChooseCarReels.h"

#include <algorithm>

#include "engine/math/Random.h"

namespace game {
namespace {

// What reel `other` shows at `position`: its id there while it runs, its final id once stopped.
int ShownAt(const std::vector<int>& other, std::size_t position) {
    // back() needs a reel with at least one entry; finished reels have one, since they end with
    // their final id.
    return position < other.size() ? other[position] : other.back();
}

int Draw(const std::vector<int>& initList, const std::vector<int>& excluded, int previous,
         engine::RandomGenerator& random) {
    std::vector<int> pool;
    for (int id : initList) {
        if (std::find(excluded.begin(), excluded.end(), id) == excluded.end()) {
            pool.push_back(id);
        }
    }
    // With ids 1 and 2, previous 1 and an earlier reel showing 2, the first pool is empty and this
    // one holds just 2.
    if (pool.empty()) {
        for (int id : initList) {
            if (id != previous) {
                pool.push_back(id);
            }
        }
    }
    if (pool.empty()) {
        pool = initList;
    }
    return pool[static_cast<std::size_t>(random.Range(0, static_cast<int>(pool.size())))];
}

}  // namespace

ChooseCarReelList BuildChooseCarReels(const std::vector<int>& initList, const std::array<int, 3>& finals,
                                      int changeCount, engine::RandomGenerator& random) {
    ChooseCarReelList reels;
    if (initList.empty()) {
        for (std::size_t r = 0; r < reels.size(); ++r) {
            reels[r] = {finals[r]};
        }
        return reels;
    }
    const std::size_t count = static_cast<std::size_t>(std::max(changeCount, 0));
    for (std::size_t r = 0; r < reels.size(); ++r) {
        std::vector<int>& reel = reels[r];
        // With a changeCount of 13 the reels get 13, 26 and 39 random ids before the final one, so
        // they stop in turn.
        const std::size_t length = (r + 1) * count;
        for (std::size_t k = 0; k < length; ++k) {
            std::vector<int> excluded;
            const int previous = k > 0 ? reel[k - 1] : 0;
            if (k > 0) {
                excluded.push_back(previous);
            }
            for (std::size_t other = 0; other < r; ++other) {
                excluded.push_back(ShownAt(reels[other], k));
            }
            reel.push_back(Draw(initList, excluded, previous, random));
        }
        reel.push_back(finals[r]);
    }
    return reels;
}

}  // namespace game

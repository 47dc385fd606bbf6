#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

#include "game/core/CarType.h"

namespace game {

// A set of vehicle types that walks in the order the types were first added (the level's cars load
// in that order).
class CarTypeSet {
public:
    // False, changing nothing, when the type is already in the set.
    bool Add(CarType type) {
        if (Contains(type)) {
            return false;
        }
        types.push_back(type);
        return true;
    }
    bool Contains(CarType type) const { return std::find(types.begin(), types.end(), type) != types.end(); }
    void Clear() { types.clear(); }

    std::size_t size() const { return types.size(); }
    bool empty() const { return types.empty(); }
    auto begin() const { return types.begin(); }
    auto end() const { return types.end(); }

    // In the order first added.
    const std::vector<CarType>& Items() const { return types; }

private:
    std::vector<CarType> types;
};

}  // namespace game

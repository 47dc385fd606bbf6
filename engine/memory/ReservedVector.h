#pragma once

#include <cstddef>
#include <vector>

namespace engine {

// An empty vector with room for `count` elements, for lists that a frame must not grow.
template <class T>
std::vector<T> ReservedVector(std::size_t count) {
    std::vector<T> made;
    made.reserve(count);
    return made;
}

}  // namespace engine

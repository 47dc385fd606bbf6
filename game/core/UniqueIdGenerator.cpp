#include "game/core/UniqueIdGenerator.h"

#include <cstdint>

namespace game {
namespace {

// Unsigned so that running past the largest int wraps instead of being undefined.
std::uint32_t& Counter() {
    static std::uint32_t counter = 0;
    return counter;
}

}  // namespace

int UniqueIdGenerator::GetUniqueId() {
    return static_cast<int>(Counter()++);
}

}  // namespace game

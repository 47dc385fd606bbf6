/*
 * Forwards the two bounds unchecked to the engine's random generator.
 */
#include "game/core/Ranges.h"

#include "engine/math/Random.h"

namespace game {

float RangeFloat::RandomValue() const {
    return engine::Random::Range(min, max);
}

}  // namespace game

#pragma once

#include "engine/math/Vector3.h"

namespace game {

// Where a floating vehicle's force points leave ripples: the shared ripple simulator of the shown
// water segments, which installs itself while it exists (the effects sit above the cars).
class IWaterRippleSink {
public:
    // A ripple request at a point on the water surface, pushed by the car's horizontal velocity.
    virtual void AddRipple(const engine::Vector3& position, const engine::Vector3& force) = 0;

    // nullptr while no simulator exists.
    static IWaterRippleSink* Current() { return current; }
    static void SetCurrent(IWaterRippleSink* sink) { current = sink; }

protected:
    ~IWaterRippleSink() = default;

private:
    static inline IWaterRippleSink* current = nullptr;
};

}  // namespace game

#pragma once

namespace game {

// Registers the cars' serialisable types with the type registry: the CarType enumeration, the car
// and wheel settings, WheelController, and CarEntity with every vehicle class. Idempotent; the
// game's RegisterGameTypes() calls it.
void RegisterCarTypes();

}  // namespace game

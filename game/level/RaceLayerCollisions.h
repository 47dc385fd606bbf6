#pragma once

namespace game {

// The race's volumes (road volumes, water, crops, stop volumes, the finish line, the banner's volume
// and the walls' volumes) are found by queries, so they take no part in the physics step's contact
// generation, which would otherwise test every car, brick and banner piece against them each step.
// The one contact kept is a car meeting a wall, which the tank's breaker hears. Bricks (layer
// IgnoreRaycast) fly and fall against the road and each other but pass through cars. Queries are not
// affected.
void ConfigureRaceLayerCollisions();

}  // namespace game

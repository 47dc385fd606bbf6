#pragma once

namespace game {

// Points the car components' race links (CarRaceLinks: the player's bonus and change time, the two
// sides' active cars) at the change systems. Links a test or tool has repointed are kept. Each link
// answers "absent" while its change system is not registered, so installing once is enough.
void InstallCarChangeLinks();

}  // namespace game

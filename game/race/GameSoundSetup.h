#pragma once

namespace game {

// The game's sound systems: the clips, event sounds, listener and mute flag (GameSoundSystem) and
// the race's engines and grind (RaceSoundSystem). Created once at start-up (GameStartUtility), after
// the save data; they play through the framework's sound manager when there is one and are silent
// otherwise. A second call adds nothing.
void CreateSoundSystems();

}  // namespace game

#pragma once

namespace game {

// The start scene's objects: the framework managers (base, event bus, resources, scenes, the game's
// entity manager, forms, sound, and the procedure state machine entering the launch procedure), then
// Framework, SystemEntry and GameProcedure, the forms' camera, and the race's layer rules. The launch
// procedure starts the flow graph once Framework has filled its handles.
void CreateStartScene(bool editorResourceMode);

}  // namespace game

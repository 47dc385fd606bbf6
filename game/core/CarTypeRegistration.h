#pragma once

namespace game {

// Registers the CarType enumeration with the asset type registry by its names. Cars, level settings,
// segments and tables all name vehicle types, so every registration function calls this; repeats
// do nothing.
void RegisterCarTypeEnum();

}  // namespace game

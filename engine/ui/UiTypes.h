#pragma once

namespace engine {

// Registers the UI's serialisable components (rectangles, canvases, images, texts, buttons, scroll
// views...); RegisterEngineTypes() calls it.
void RegisterUiTypes();

}  // namespace engine

#pragma once

#include "engine/math/Color.h"

namespace engine {

// Immediate drawing commands against RenderTexture::active().
class GL {
public:
    // Clears the active target. With the screen active (no target) there is nothing to clear yet:
    // the render backend owns the back buffer and clears it per camera.
    static void Clear(bool clearDepth, bool clearColor, const Color& backgroundColor, float depth = 1.0f);
};

}  // namespace engine

/*
 * Forwards an immediate clear to the current device when a render texture is active, and otherwise
 * does nothing.
 */
#include "engine/render/GL.h"

#include "engine/render/RenderDevice.h"
#include "engine/render/RenderTexture.h"

namespace engine {

void GL::Clear(bool clearDepth, bool clearColor, const Color& backgroundColor, float depth) {
    if (RenderTexture* target = RenderTexture::active()) {
        RenderDevice::Current().ClearTexture(*target, clearDepth, clearColor, backgroundColor, depth);
    }
}

}  // namespace engine

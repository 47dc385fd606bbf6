#include "engine/render/GL.h"

#include "engine/render/RenderTexture.h"

namespace engine {

void GL::Clear(bool clearDepth, bool clearColor, const Color& backgroundColor, float depth) {
    if (RenderTexture* target = RenderTexture::active()) {
        target->Clear(clearDepth, clearColor, backgroundColor, depth);
    }
}

}  // namespace engine

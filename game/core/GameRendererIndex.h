#pragma once

namespace game {

// Index of a renderer in the render pipeline's renderer list.
struct GameRendererIndex {
    static constexpr int DefaultRenderer = 0;
    static constexpr int UIRenderer = 1;
    static constexpr int DeformableSurfaceRenderer = 2;
    static constexpr int DeformableCarsRenderer = 3;
};

}  // namespace game

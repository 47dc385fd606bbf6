#pragma once

#include "engine/math/Color.h"
#include "engine/scene/Component.h"

namespace engine {

// Base of everything a canvas draws (images, text). For now only its tint.
class Graphic : public Component {
public:
    const Color& color() const { return color_; }
    virtual void SetColor(const Color& color) { color_ = color; }

private:
    Color color_ = Color::white();
};

}  // namespace engine

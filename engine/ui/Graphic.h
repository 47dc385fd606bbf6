#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"

namespace engine {

class Canvas;
class Material;
class RectTransform;
class Texture2D;

// Triangles of one graphic in its own rectangle's local space, before the canvas maps them to pixels.
struct UIVertex {
    Vector2 position;
    Vector2 uv;
    Color color;
    Vector2 uv1;  // a second set for materials that want one; the 2D renderer ignores it
};

class UIMesh {
public:
    void Clear() {
        vertices.clear();
        indices.clear();
    }
    // Adds a quad, corners in the order bottom-left, top-left, top-right, bottom-right.
    void AddQuad(const Vector2& min, const Vector2& max, const Vector2& uvMin, const Vector2& uvMax,
                 const Color& color);
    void AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);
    std::uint32_t AddVertex(const Vector2& position, const Vector2& uv, const Color& color);

    std::vector<UIVertex> vertices;
    std::vector<std::uint32_t> indices;
};

// Base of everything a canvas draws (images, text). A graphic with raycastTarget catches pointers
// over its rectangle even when it draws nothing (an alpha of 0 included).
class Graphic : public Component {
public:
    const Color& color() const { return color_; }
    virtual void SetColor(const Color& color) { color_ = color; }
    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool value) { raycastTarget_ = value; }

    // nullptr: the canvas's default material. A gray-out material, say, otherwise; not owned.
    const Material* material() const { return material_; }
    void SetMaterial(const Material* material) { material_ = material; }

    // A tint multiplied over the colour when drawing, owned by whoever drives the graphic's state
    // (a button's pressed tint), so it never fights tweens of the colour itself.
    const Color& stateTint() const { return stateTint_; }
    void SetStateTint(const Color& tint) { stateTint_ = tint; }

    RectTransform* rectTransform() const;
    // The nearest canvas above (or on) this object.
    Canvas* canvas() const;

    // The texture the mesh samples; nullptr: plain white.
    virtual const Texture2D* mainTexture() const { return nullptr; }
    // Fills `mesh` in this rectangle's local space. `pixelsPerUnit` is how many target pixels one
    // local unit covers, for graphics that rasterise at screen resolution (text).
    virtual void PopulateMesh(UIMesh& mesh, float pixelsPerUnit);
    // Whether a point of this rectangle's local space counts as a hit.
    virtual bool IsRaycastLocationValid(const Vector2& localPoint) const;

private:
    Color color_ = Color::white();
    Color stateTint_ = Color::white();
    bool raycastTarget_ = true;
    const Material* material_ = nullptr;
};

}  // namespace engine

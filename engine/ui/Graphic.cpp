/*
 * Builds the triangle lists that graphics are drawn from and gives a graphic its default shape,
 * one quad over its rectangle in its own colour. PopulateMesh takes that rectangle from the
 * RectTransform on the same object and appends to the mesh without clearing it, so a caller that
 * reuses a mesh clears it first.
 */
#include "engine/ui/Graphic.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

std::uint32_t UIMesh::AddVertex(const Vector2& position, const Vector2& uv, const Color& color) {
    vertices.push_back({position, uv, color, Vector2::zero()});
    return static_cast<std::uint32_t>(vertices.size() - 1);
}

void UIMesh::AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    indices.push_back(a);
    indices.push_back(b);
    indices.push_back(c);
}

void UIMesh::AddQuad(const Vector2& min, const Vector2& max, const Vector2& uvMin, const Vector2& uvMax,
                     const Color& color) {
    const std::uint32_t a = AddVertex(min, uvMin, color);
    const std::uint32_t b = AddVertex(Vector2(min.x, max.y), Vector2(uvMin.x, uvMax.y), color);
    const std::uint32_t c = AddVertex(max, uvMax, color);
    const std::uint32_t d = AddVertex(Vector2(max.x, min.y), Vector2(uvMax.x, uvMin.y), color);
    // Both triangles run clockwise with y up and share the diagonal from a to c, so a quad takes
    // four vertices and six indices.
    AddTriangle(a, b, c);
    AddTriangle(c, d, a);
}

RectTransform* Graphic::rectTransform() const {
    return gameObject() ? gameObject()->GetComponent<RectTransform>() : nullptr;
}

Canvas* Graphic::canvas() const {
    return gameObject() ? gameObject()->GetComponentInParent<Canvas>() : nullptr;
}

void Graphic::PopulateMesh(UIMesh& mesh, float /*pixelsPerUnit*/) {
    const RectTransform* rect = rectTransform();
    if (!rect) {
        return;
    }
    const Rect r = rect->rect();
    mesh.AddQuad(r.min(), r.max(), Vector2::zero(), Vector2::one(), color_);
}

bool Graphic::IsRaycastLocationValid(const Vector2& /*localPoint*/) const {
    return true;
}

}  // namespace engine

#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace engine {

class Camera;
class Material;
class Texture2D;

// One corner of a 2D triangle. Positions are pixels of the camera's target from its bottom-left
// corner; uv (0, 0) is the texture's bottom-left.
struct Vertex2D {
    Vector2 position;
    Vector2 uv;
    Color32 color;
};

// Triangles sharing one texture and material, drawn in list order without depth, alpha-blended.
struct DrawBatch2D {
    const Texture2D* texture = nullptr;  // nullptr: plain white
    const Material* material = nullptr;  // nullptr: the default 2D material (a gray-out material, say)
    bool clipped = false;                // when set, pixels outside clipRect are dropped
    Rect clipRect;                       // target pixels
    std::vector<Vertex2D> vertices;
    std::vector<std::uint32_t> indices;  // three per triangle, into vertices
};

struct DrawList2D {
    std::vector<DrawBatch2D> batches;

    void Clear() { batches.clear(); }
};

// Something that draws in 2D over a camera's picture, such as a UI canvas. A camera draws, after its
// 3D pass, the lists of the sources registered for it, in increasing sortingOrder (ties: registration
// order).
class IDraw2DSource {
public:
    virtual ~IDraw2DSource() = default;
    // The camera whose picture this draws over.
    virtual const Camera* Draw2DCamera() const = 0;
    virtual int Draw2DSortingOrder() const = 0;
    // Appends this frame's batches for a target of the given pixel size.
    virtual void BuildDrawList2D(int targetWidth, int targetHeight, DrawList2D& out) = 0;
};

// The registered 2D sources; cleared by the global reset. Sources remove themselves before they die.
class Draw2DSources {
public:
    static void Add(IDraw2DSource* source);
    static void Remove(IDraw2DSource* source);
    // Registered sources for a camera, in drawing order.
    static std::vector<IDraw2DSource*> ForCamera(const Camera* camera);
};

}  // namespace engine

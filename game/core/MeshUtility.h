#pragma once

#include <memory>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/render/Mesh.h"

namespace game {

class MeshUtility {
public:
    // A flat grid on the horizontal plane centred on the origin: floor(size / vertexSpace) cells per
    // axis (x across, y of gridSize along +Z), uv 0..1 over the grid, normals and tangents computed.
    // Fewer than one cell on an axis (including a vertexSpace <= 0) raises ArgumentOutOfRangeException.
    static std::shared_ptr<engine::Mesh> CreateQuad(const engine::Vector2& gridSize, float vertexSpace,
                                                    float defaultHeight = 0.0f);
    // Appends (leftBottom, leftTop, rightBottom) and (leftTop, rightTop, rightBottom) when every index
    // is non-negative and the list exists.
    static void AddQuad(int leftBottom, int leftTop, int rightTop, int rightBottom, std::vector<int>* triangles);
};

}  // namespace game

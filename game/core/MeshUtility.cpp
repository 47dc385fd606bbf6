/*
 * Builds a flat grid mesh. CreateQuad derives and checks the cell counts, then emits vertices row
 * by row and has AddQuad append two triangles whenever a vertex completes a cell. The finished
 * arrays are moved into the mesh before its bounds, normals and tangents are computed from them.
 */
#include "game/core/MeshUtility.h"

#include <cmath>

#include "engine/math/Vector3.h"
#include "game/core/ArgumentExceptions.h"

namespace game {

std::shared_ptr<engine::Mesh> MeshUtility::CreateQuad(const engine::Vector2& gridSize, float vertexSpace,
                                                      float defaultHeight) {
    // A size of 10 by 5 with spacing 3 gives 3 columns and 1 row. A NaN size passes through floor,
    // and the negated comparison below rejects it.
    const float columns = vertexSpace > 0.0f ? std::floor(gridSize.x / vertexSpace) : 0.0f;
    const float rows = vertexSpace > 0.0f ? std::floor(gridSize.y / vertexSpace) : 0.0f;
    // Cell sizes divide by the counts; the cap keeps the vertex count inside int indices.
    if (!(columns >= 1.0f && rows >= 1.0f) || (columns + 1.0f) * (rows + 1.0f) > 16777216.0f) {
        throw ArgumentOutOfRangeException("vertexSpace",
                                          "the grid needs at least one cell per axis and at most 2^24 vertices");
    }
    const int cx = static_cast<int>(columns);
    const int cz = static_cast<int>(rows);
    // Cells stretch to fill the full size: 10 over 3 columns gives a width of about 3.33, not 3.
    const float dx = gridSize.x / columns;
    const float dz = gridSize.y / rows;

    std::vector<engine::Vector3> vertices;
    std::vector<engine::Vector2> uv;
    std::vector<int> triangles;
    vertices.reserve(static_cast<std::size_t>((cx + 1) * (cz + 1)));
    uv.reserve(vertices.capacity());
    triangles.reserve(static_cast<std::size_t>(cx * cz * 6));
    for (int i = 0; i <= cz; ++i) {
        for (int j = 0; j <= cx; ++j) {
            vertices.emplace_back(static_cast<float>(j) * dx - gridSize.x * 0.5f, defaultHeight,
                                  static_cast<float>(i) * dz - gridSize.y * 0.5f);
            uv.emplace_back(static_cast<float>(j) / columns, static_cast<float>(i) / rows);
            // The first row and column complete no cell. From then on each vertex is the right top
            // corner of one whose other corners already exist: with 3 columns, i = 1 and j = 1
            // give indices 0, 4, 5, 1.
            if (i > 0 && j > 0) {
                const int row = cx + 1;
                AddQuad((i - 1) * row + (j - 1), i * row + (j - 1), i * row + j, (i - 1) * row + j, &triangles);
            }
        }
    }
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->SetVertices(std::move(vertices));
    mesh->SetUVs(std::move(uv));
    mesh->SetTriangles(std::move(triangles));
    mesh->RecalculateBounds();
    // Normals come before tangents, which are derived from them.
    mesh->RecalculateNormals();
    mesh->RecalculateTangents();
    return mesh;
}

void MeshUtility::AddQuad(int leftBottom, int leftTop, int rightTop, int rightBottom, std::vector<int>* triangles) {
    if (!triangles || leftBottom < 0 || leftTop < 0 || rightTop < 0 || rightBottom < 0) {
        return;
    }
    // Both triangles share the leftTop to rightBottom edge and wind the same way, so they face the
    // same side.
    triangles->insert(triangles->end(), {leftBottom, leftTop, rightBottom, leftTop, rightTop, rightBottom});
}

}  // namespace game

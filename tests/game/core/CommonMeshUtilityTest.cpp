/*
 * Pins down the geometry of the flat grids built by MeshUtility::CreateQuad and the index order
 * written by AddQuad. A grid takes its cell counts from the size and the spacing, stretches those
 * cells to fill the size, and is centred on the origin at the given height. Sizes or spacings that
 * give no cell raise an exception, while AddQuad silently skips bad input.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/math/MathTestUtil.h"
#include "game/core/ArgumentExceptions.h"
#include "game/core/MeshUtility.h"

namespace game {
namespace {

using engine::Vector2;
using engine::Vector3;
using mathtest::Near;

TEST(CommonMeshUtilityTest, TwoByTwoGridOfUnitCellsIsCentredWithNineVerticesAndFourQuads) {
    const auto mesh = MeshUtility::CreateQuad(Vector2(2, 2), 1.0f, 0.0f);
    // Two cells a side need three vertices a side, so 3 * 3 = 9; four quads of two triangles give
    // 4 * 6 = 24 indices.
    ASSERT_EQ(mesh->vertexCount(), 9);
    EXPECT_EQ(mesh->triangles().size(), 24u);
    EXPECT_TRUE(Near(mesh->bounds().center, Vector3::zero()));
    EXPECT_TRUE(Near(mesh->bounds().size(), Vector3(2, 0, 2)));
    // Row by row along +Z, columns along +X.
    EXPECT_TRUE(Near(mesh->vertices()[0], Vector3(-1, 0, -1)));
    // With three vertices per row the index is row * 3 + column: 2 ends the first row, 4 is the
    // middle and 8 the far corner.
    EXPECT_TRUE(Near(mesh->vertices()[2], Vector3(1, 0, -1)));
    EXPECT_TRUE(Near(mesh->vertices()[4], Vector3(0, 0, 0)));
    EXPECT_TRUE(Near(mesh->vertices()[8], Vector3(1, 0, 1)));
    EXPECT_TRUE(Near(mesh->uv()[2], Vector2(1, 0)));
    EXPECT_TRUE(Near(mesh->uv()[6], Vector2(0, 1)));
    // The first quad over vertices 0, 3, 4, 1.
    EXPECT_EQ(std::vector<int>(mesh->triangles().begin(), mesh->triangles().begin() + 6),
              (std::vector<int>{0, 3, 1, 3, 4, 1}));
    for (int i = 0; i < mesh->vertexCount(); ++i) {
        EXPECT_TRUE(Near(mesh->normals()[i], Vector3::up())) << i;
        EXPECT_EQ(mesh->tangents()[i], engine::Vector4(1, 0, 0, -1)) << i;
    }
}

// The count is floor(size / space) on each axis. For 2.5 at spacing 1 that is 2 cells, each
// widened to 2.5 / 2 = 1.25, so the last vertex still lies on the edge at x = 1.25.
TEST(CommonMeshUtilityTest, CellCountsFloorAndCellsStretchToTheGrid) {
    struct Case {
        Vector2 size;
        float space;
        float height;
        int vertices;
        Vector3 lastVertex;
    };
    const Case cases[] = {
        {{3, 2}, 1.0f, 0.0f, 12, {1.5f, 0, 1}},        // 3 x 2 cells
        {{2.5f, 2}, 1.0f, 0.5f, 9, {1.25f, 0.5f, 1}},  // 2 cells of 1.25 across, lifted
        {{1, 1}, 1.0f, -2.0f, 4, {0.5f, -2, 0.5f}},    // one cell
    };
    for (const Case& c : cases) {
        const auto mesh = MeshUtility::CreateQuad(c.size, c.space, c.height);
        EXPECT_EQ(mesh->vertexCount(), c.vertices);
        EXPECT_TRUE(Near(mesh->vertices().back(), c.lastVertex));
        EXPECT_TRUE(Near(mesh->bounds().center, Vector3(0, c.height, 0)));
    }
}

TEST(CommonMeshUtilityTest, GridsWithoutACellAreRefused) {
    EXPECT_THROW(MeshUtility::CreateQuad(Vector2(2, 2), 0.0f), ArgumentOutOfRangeException);
    EXPECT_THROW(MeshUtility::CreateQuad(Vector2(2, 2), -1.0f), ArgumentOutOfRangeException);
    // 0.5 / 1 floors to zero cells across, although the other axis has two.
    EXPECT_THROW(MeshUtility::CreateQuad(Vector2(0.5f, 2), 1.0f), ArgumentOutOfRangeException);
}

TEST(CommonMeshUtilityTest, AddQuadAppendsTwoTrianglesOnlyForValidInput) {
    std::vector<int> triangles;
    MeshUtility::AddQuad(0, 1, 2, 3, &triangles);
    // Corners a, b, c, d become the triangles a, b, d and b, c, d. The grid's first quad 0, 3, 4,
    // 1 follows the same pattern.
    EXPECT_EQ(triangles, (std::vector<int>{0, 1, 3, 1, 2, 3}));
    // One negative index drops the whole quad, so the list stays at six entries.
    MeshUtility::AddQuad(0, -1, 2, 3, &triangles);
    MeshUtility::AddQuad(4, 5, 6, -7, &triangles);
    EXPECT_EQ(triangles.size(), 6u);
    MeshUtility::AddQuad(0, 1, 2, 3, nullptr);
}

}  // namespace
}  // namespace game

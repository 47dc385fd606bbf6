#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <vector>

#include "engine/core/GlobalState.h"
#include "engine/math/MathTestUtil.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshLibrary.h"

namespace engine {
namespace {

using mathtest::Near;

// A unit quad: 0 (0,0) bottom-left, 1 (0,1) top-left, 2 (1,1) top-right, 3 (1,0) bottom-right in the
// plane's two axes, uv equal to those coordinates, wound clockwise from the front.
Mesh Quad(const Vector3& origin, const Vector3& right, const Vector3& up) {
    Mesh mesh;
    mesh.SetVertices({origin, origin + up, origin + up + right, origin + right});
    mesh.SetUVs({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    // The vertices must be set first, because indices are checked against the vertex count. Both
    // triangles run clockwise and share the edge from 1 to 3.
    mesh.SetTriangles({0, 1, 3, 1, 2, 3});
    return mesh;
}

struct QuadCase {
    const char* name;
    Vector3 right;  // direction of +u
    Vector3 up;     // direction of +v
    // Clockwise winding makes this Cross(up, right). For the floor that is (0, 0, 1) x (1, 0, 0) =
    // (0, 1, 0). A new case must keep to this relation.
    Vector3 normal;
};

class MeshQuadTest : public ::testing::TestWithParam<QuadCase> {};

TEST_P(MeshQuadTest, NormalsFaceTheViewerAndTangentsFollowU) {
    const QuadCase& c = GetParam();
    Mesh mesh = Quad(Vector3(1, 2, 3), c.right, c.up);
    mesh.RecalculateNormals();
    mesh.RecalculateTangents();
    // The loop below indexes both arrays, so a wrong size has to end the test here.
    ASSERT_EQ(mesh.normals().size(), 4u);
    ASSERT_EQ(mesh.tangents().size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(Near(mesh.normals()[i], c.normal)) << i;
        const Vector4 t = mesh.tangents()[i];
        EXPECT_TRUE(Near(Vector3(t), c.right)) << i;
        // The bitangent rebuilt from normal, tangent and w points along +v.
        EXPECT_TRUE(Near(Vector3::Cross(c.normal, Vector3(t)) * t.w, c.up)) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Orientations, MeshQuadTest,
                         ::testing::Values(
                             // A floor seen from above: the engine's plane has tangent (1, 0, 0, -1).
                             QuadCase{"floor", Vector3::right(), Vector3::forward(), Vector3::up()},
                             // A wall facing the camera at -Z.
                             QuadCase{"wall", Vector3::right(), Vector3::up(), Vector3::back()},
                             // A floor seen from below with u running to the left.
                             QuadCase{"underside", Vector3::left(), Vector3::forward(), Vector3::down()}),
                         [](const auto& info) { return std::string(info.param.name); });

// A mesh registered lazily is made on its first lookup only, once, and is listed before that.
TEST(MeshLibraryTest, ALazyMeshIsMadeOnceOnItsFirstFind) {
    ResetGlobalState();
    int made = 0;
    MeshLibrary::RegisterLazy("Lazy", [&made] {
        ++made;
        return std::make_shared<Mesh>("Lazy");
    });
    EXPECT_EQ(MeshLibrary::Names(), std::vector<std::string>{"Lazy"});
    EXPECT_EQ(made, 0);
    const std::shared_ptr<Mesh> first = MeshLibrary::Find("Lazy");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(MeshLibrary::Find("Lazy"), first);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(MeshLibrary::Find("Other"), nullptr);
    ResetGlobalState();
    EXPECT_EQ(MeshLibrary::Find("Lazy"), nullptr);
}

TEST(MeshTest, FloorQuadTangentIsThePlaneTangent) {
    Mesh mesh = Quad(Vector3::zero(), Vector3::right(), Vector3::forward());
    mesh.RecalculateNormals();
    mesh.RecalculateTangents();
    EXPECT_EQ(mesh.tangents()[0], Vector4(1, 0, 0, -1));
}

TEST(MeshTest, NormalsAreAreaWeighted) {
    // Vertex 0 is shared by a large floor triangle and a small wall triangle.
    Mesh mesh;
    // Vertices 1 and 2 belong to the floor triangle alone, 3 and 4 to the wall alone.
    mesh.SetVertices({{0, 0, 0}, {0, 0, 4}, {4, 0, 0}, {0, 1, 0}, {1, 0, 0}});
    mesh.SetTriangles({0, 1, 2, 0, 3, 4});
    mesh.RecalculateNormals();
    const Vector3 floor = Vector3::Cross(Vector3(0, 0, 4), Vector3(4, 0, 0));  // area 8, +Y
    const Vector3 wall = Vector3::Cross(Vector3(0, 1, 0), Vector3(1, 0, 0));   // area 0.5, -Z
    // The length of a cross product is twice the triangle's area, so adding unnormalized products
    // weights them: (0, 16, 0) + (0, 0, -1) gives a normal close to +Y. Equal weights would tilt
    // it by 45 degrees.
    EXPECT_TRUE(Near(mesh.normals()[0], (floor + wall).normalized()));
    EXPECT_TRUE(Near(mesh.normals()[1], Vector3::up()));
    EXPECT_TRUE(Near(mesh.normals()[3], Vector3::back()));
}

TEST(MeshTest, TangentsWithoutUvsArePerpendicularUnitVectors) {
    Mesh mesh;
    // The triangle lies in the XZ plane with its front towards +Y. Without uvs there is no u
    // direction to follow, so any unit vector in that plane is accepted.
    mesh.SetVertices({{0, 0, 0}, {0, 0, 1}, {1, 0, 0}});
    mesh.SetTriangles({0, 1, 2});
    mesh.RecalculateTangents();
    EXPECT_TRUE(mesh.normals().empty()) << "computing tangents does not add normals";
    for (const Vector4& t : mesh.tangents()) {
        EXPECT_NEAR(Vector3(t).magnitude(), 1.0f, 1e-5f);
        EXPECT_NEAR(Vector3::Dot(Vector3(t), Vector3::up()), 0.0f, 1e-5f);
    }
}

TEST(MeshTest, SettingVerticesRecalculatesBoundsAndClearResetsEverything) {
    // The corners span x from -1 to 2 and z from -2 to 2, which gives the centre (0.5, 0, 0) and
    // the size (3, 0, 4).
    Mesh mesh = Quad(Vector3(-1, 0, -2), Vector3(3, 0, 0), Vector3(0, 0, 4));
    EXPECT_TRUE(Near(mesh.bounds().center, Vector3(0.5f, 0, 0)));
    EXPECT_TRUE(Near(mesh.bounds().size(), Vector3(3, 0, 4)));
    mesh.Clear();
    EXPECT_EQ(mesh.vertexCount(), 0);
    EXPECT_TRUE(mesh.triangles().empty());
    EXPECT_TRUE(mesh.uv().empty());
    EXPECT_EQ(mesh.bounds(), Bounds());
}

TEST(MeshTest, InvalidDataIsRefusedAndLeavesTheMeshAsItWas) {
    Mesh mesh = Quad(Vector3::zero(), Vector3::right(), Vector3::up());
    // Refused in turn: a count that is no multiple of three, an index past the last of four
    // vertices, and a negative index.
    EXPECT_THROW(mesh.SetTriangles({0, 1}), std::invalid_argument);
    EXPECT_THROW(mesh.SetTriangles({0, 1, 4}), std::invalid_argument);
    EXPECT_THROW(mesh.SetTriangles({0, 1, -1}), std::invalid_argument);
    // Two vertices would leave the existing triangles pointing at missing ones. The single colour
    // below fails because a channel needs one entry for each vertex.
    EXPECT_THROW(mesh.SetVertices({{0, 0, 0}, {1, 0, 0}}), std::invalid_argument);
    EXPECT_THROW(mesh.SetColors({Color::red()}), std::invalid_argument);
    // The checks run before anything is written, so a caller that catches the exception still has
    // the complete old mesh.
    EXPECT_EQ(mesh.vertexCount(), 4);
    EXPECT_EQ(mesh.triangles().size(), 6u);
    EXPECT_TRUE(mesh.colors().empty());
}

TEST(MeshTest, GrowingTheVerticesResizesPresentChannels) {
    Mesh mesh = Quad(Vector3::zero(), Vector3::right(), Vector3::up());
    // Growing is allowed because the old indices stay in range. The uv channel follows from 4 to 6
    // entries, while a channel that was empty stays empty.
    mesh.SetVertices(std::vector<Vector3>(6));
    EXPECT_EQ(mesh.uv().size(), 6u);
    EXPECT_TRUE(mesh.normals().empty());
}

}  // namespace
}  // namespace engine

// Built faces keep their own vertices and normals, so a renderer may light them per vertex; any
// later change of the vertices or normals (a dent) takes that back.
TEST(MeshTest, BuiltFacesHaveFaceNormalsUntilTheirVerticesOrNormalsChange) {
    const auto built = [] {
        return engine::MeshBuilder()
            .Box(engine::Vector3::zero(), engine::Vector3::one(), engine::Color::white())
            .Build("box");
    };
    EXPECT_TRUE(built()->hasFaceNormals());
    const std::function<void(engine::Mesh&)> changes[] = {
        [](engine::Mesh& m) { m.SetVertices(m.vertices()); },
        [](engine::Mesh& m) { m.SetNormals(m.normals()); },
        [](engine::Mesh& m) { m.RecalculateNormals(); },
        [](engine::Mesh& m) { m.Clear(); },
    };
    for (const auto& change : changes) {
        auto mesh = built();
        change(*mesh);
        EXPECT_FALSE(mesh->hasFaceNormals());
    }
    EXPECT_FALSE(engine::Mesh().hasFaceNormals());
}

#pragma once

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class Mesh;

// Builds flat-shaded low-poly meshes from simple shapes: every face has its own vertices, its own
// normal and one colour, and faces wind clockwise seen from outside. Shapes are placed by the
// current transform (Push/Pop), so composed objects (a car from a body, a cabin and wheels) are
// written in their own local frames.
class MeshBuilder {
public:
    MeshBuilder();

    // Later shapes are placed by `m` applied inside the current transform.
    MeshBuilder& Push(const Matrix4x4& m);
    MeshBuilder& Push(const Vector3& position, const Quaternion& rotation = Quaternion::identity(),
                      const Vector3& scale = Vector3::one());
    MeshBuilder& Pop();

    // One flat face through the points (3 or more, convex, in order around the face); it faces
    // `outward`, whichever way the points run.
    MeshBuilder& Face(const std::vector<Vector3>& points, const Vector3& outward, const Color& color);
    MeshBuilder& Face(std::initializer_list<Vector3> points, const Vector3& outward, const Color& color);
    // The same with a texture coordinate per point (for the few shapes that scroll a texture); faces
    // given without keep (0, 0), and a mesh with no such face has no coordinates at all.
    MeshBuilder& Face(const std::vector<Vector3>& points, const Vector3& outward, const Color& color,
                      const std::vector<Vector2>& uvs);
    MeshBuilder& Box(const Vector3& center, const Vector3& size, const Color& color);
    // A box whose top is smaller than its bottom and may sit forward or back: wedges, cabins, hulls.
    // Sizes are x (width) and z (length); the bottom is at center.y - height / 2.
    MeshBuilder& Taper(const Vector3& center, const Vector2& bottom, const Vector2& top, float height, float topShiftZ,
                       const Color& color);
    // A cylinder along local X (wheels, rollers) or along `axis` through `center`.
    MeshBuilder& Cylinder(const Vector3& center, const Vector3& axis, float radius, float length, int sides,
                          const Color& color, const Color& capColor);
    MeshBuilder& Cone(const Vector3& base, float radius, float height, int sides, const Color& color);
    // A low sphere: an octahedron split once.
    MeshBuilder& Ball(const Vector3& center, const Vector3& radii, const Color& color);
    // A horizontal rectangle facing up.
    MeshBuilder& Plane(const Vector3& center, const Vector2& size, const Color& color);
    // A horizontal grid of cellsX × cellsZ quads facing up, each cell coloured by `colorOf(x, z)`.
    template <class F>
    MeshBuilder& Grid(const Vector3& center, const Vector2& size, int cellsX, int cellsZ, F&& colorOf) {
        for (int z = 0; z < cellsZ; ++z) {
            for (int x = 0; x < cellsX; ++x) {
                const float x0 = center.x - size.x * 0.5f + size.x * static_cast<float>(x) / static_cast<float>(cellsX);
                const float x1 =
                    center.x - size.x * 0.5f + size.x * static_cast<float>(x + 1) / static_cast<float>(cellsX);
                const float z0 = center.z - size.y * 0.5f + size.y * static_cast<float>(z) / static_cast<float>(cellsZ);
                const float z1 =
                    center.z - size.y * 0.5f + size.y * static_cast<float>(z + 1) / static_cast<float>(cellsZ);
                Face({{x0, center.y, z0}, {x0, center.y, z1}, {x1, center.y, z1}, {x1, center.y, z0}}, Vector3::up(),
                     colorOf(x, z));
            }
        }
        return *this;
    }

    int vertexCount() const { return static_cast<int>(positions_.size()); }
    std::shared_ptr<Mesh> Build(const std::string& name) const;

private:
    MeshBuilder& AddFace(const Vector3* points, std::size_t count, const Vector3& outward, const Color& color,
                         const Vector2* uvs, std::size_t uvCount);

    std::vector<Matrix4x4> stack_;
    // A face's points and coordinates as placed, reused from face to face (fine grids have thousands).
    std::vector<Vector3> placed_;
    std::vector<Vector2> placedUvs_;
    std::vector<Vector3> positions_;
    std::vector<Vector3> normals_;
    std::vector<Color> colors_;
    std::vector<Vector2> uvs_;
    bool hasUvs_ = false;
    std::vector<int> triangles_;
};

}  // namespace engine

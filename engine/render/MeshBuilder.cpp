/*
 * Turns simple solids and polygons into parallel vertex arrays plus a triangle index list. The
 * shape methods only work out corner points and a rough outward direction for each face, then hand
 * them to Face, which forwards to AddFace. AddFace places the points by the top of the transform
 * stack, fixes the winding and appends to the arrays. Transforms therefore have to be pushed
 * before the shapes they should affect, and Build hands the gathered arrays to a new Mesh.
 */
#include "engine/render/MeshBuilder.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Mesh.h"

namespace engine {

// The stack starts with one identity matrix and Pop never removes the last one, so stack_.back()
// is valid in every method.
MeshBuilder::MeshBuilder() : stack_{Matrix4x4::identity()} {}

MeshBuilder& MeshBuilder::Push(const Matrix4x4& m) {
    // The new matrix is multiplied on the right, so a point goes through `m` first and then
    // through the transforms pushed before it.
    stack_.push_back(stack_.back() * m);
    return *this;
}

MeshBuilder& MeshBuilder::Push(const Vector3& position, const Quaternion& rotation, const Vector3& scale) {
    return Push(Matrix4x4::TRS(position, rotation, scale));
}

MeshBuilder& MeshBuilder::Pop() {
    // A Pop without a matching Push leaves the base matrix alone and does nothing.
    if (stack_.size() > 1) {
        stack_.pop_back();
    }
    return *this;
}

MeshBuilder& MeshBuilder::Face(const std::vector<Vector3>& points, const Vector3& outward, const Color& color) {
    return AddFace(points.data(), points.size(), outward, color, nullptr, 0);
}

MeshBuilder& MeshBuilder::Face(std::initializer_list<Vector3> points, const Vector3& outward, const Color& color) {
    return AddFace(points.begin(), points.size(), outward, color, nullptr, 0);
}

MeshBuilder& MeshBuilder::Face(const std::vector<Vector3>& points, const Vector3& outward, const Color& color,
                               const std::vector<Vector2>& uvs) {
    return AddFace(points.data(), points.size(), outward, color, uvs.data(), uvs.size());
}

MeshBuilder& MeshBuilder::AddFace(const Vector3* points, std::size_t count, const Vector3& outward, const Color& color,
                                  const Vector2* uvs, std::size_t uvCount) {
    if (count < 3) {
        return *this;
    }
    placedUvs_.clear();
    if (uvs != nullptr) {
        // Surplus coordinates are cut off here and missing ones are filled with (0, 0) below: four
        // points with two coordinates give two real and two zero entries. uvs_ thus grows in step
        // with positions_, even for faces without coordinates, which a later textured face relies
        // on.
        placedUvs_.assign(uvs, uvs + std::min(uvCount, count));
    }
    placedUvs_.resize(count, Vector2(0.0f, 0.0f));
    hasUvs_ = hasUvs_ || uvCount > 0;
    const Matrix4x4& m = stack_.back();
    placed_.clear();
    for (std::size_t i = 0; i < count; ++i) {
        placed_.push_back(m.MultiplyPoint3x4(points[i]));
    }
    const Vector3 out = m.MultiplyVector(outward);
    // The normal comes from the first three points alone, so they must not lie on one line.
    Vector3 normal = Vector3::Cross(placed_[1] - placed_[0], placed_[2] - placed_[0]);
    // A mirrored transform or points given the other way round: turn the face to look outward.
    if (Vector3::Dot(normal, out) < 0.0f) {
        // Point 0 stays in place as the hub of the fan and the rest are reversed: 0, 1, 2, 3
        // becomes 0, 3, 2, 1. The coordinates are reversed the same way so that each stays with
        // its point.
        std::reverse(placed_.begin() + 1, placed_.end());
        std::reverse(placedUvs_.begin() + 1, placedUvs_.end());
        normal = -normal;
    }
    normal = normal.normalized();
    // Taken before the new vertices are appended, so it is the index of this face's first vertex.
    const int base = static_cast<int>(positions_.size());
    for (std::size_t i = 0; i < count; ++i) {
        positions_.push_back(placed_[i]);
        normals_.push_back(normal);
        colors_.push_back(color);
        uvs_.push_back(placedUvs_[i]);
    }
    // A fan around the first point gives count - 2 triangles, correct only for convex outlines.
    // With base 8 and four points it adds (8, 9, 10) and (8, 10, 11).
    for (int i = 1; i + 1 < static_cast<int>(count); ++i) {
        triangles_.insert(triangles_.end(), {base, base + i, base + i + 1});
    }
    return *this;
}

MeshBuilder& MeshBuilder::Box(const Vector3& c, const Vector3& size, const Color& color) {
    // The y of each Vector2 carries the z size, as Taper expects.
    return Taper(Vector3(c.x, c.y, c.z), Vector2(size.x, size.z), Vector2(size.x, size.z), size.y, 0.0f, color);
}

MeshBuilder& MeshBuilder::Taper(const Vector3& c, const Vector2& bottom, const Vector2& top, float height,
                                float topShiftZ, const Color& color) {
    const float y0 = c.y - height * 0.5f, y1 = c.y + height * 0.5f;
    const float bx = bottom.x * 0.5f, bz = bottom.y * 0.5f, tx = top.x * 0.5f, tz = top.y * 0.5f;
    const float tzc = c.z + topShiftZ;
    // Corners: bottom b[0..3], top t[0..3], counter-clockwise seen from above starting at -x -z.
    const Vector3 b[4] = {
        {c.x - bx, y0, c.z - bz}, {c.x + bx, y0, c.z - bz}, {c.x + bx, y0, c.z + bz}, {c.x - bx, y0, c.z + bz}};
    const Vector3 t[4] = {
        {c.x - tx, y1, tzc - tz}, {c.x + tx, y1, tzc - tz}, {c.x + tx, y1, tzc + tz}, {c.x - tx, y1, tzc + tz}};
    // Halfway between the bottom and the shifted top centre, so that the directions from it to the
    // side faces still point outward when the top is shifted.
    const Vector3 centre(c.x, c.y, c.z + topShiftZ * 0.5f);
    auto side = [&](int i, int j) {
        const Vector3 mid = (b[i] + b[j] + t[i] + t[j]) * 0.25f;
        // A top edge shorter than 1e-4 has collapsed to a point, so the side becomes a triangle.
        // With a top of (0, 2), sides 0 and 2 are triangles and sides 1 and 3 stay quads, which
        // makes a ridge.
        if ((t[i] - t[j]).sqrMagnitude() < 1e-8f) {
            Face({b[i], b[j], t[i]}, mid - centre, color);
        } else {
            Face({b[i], b[j], t[j], t[i]}, mid - centre, color);
        }
    };
    for (int i = 0; i < 4; ++i) side(i, (i + 1) % 4);
    Face({b[0], b[1], b[2], b[3]}, Vector3::down(), color);
    // A top that has shrunk to a line or a point has no area and gets no face.
    if (tx > 1e-5f && tz > 1e-5f) {
        Face({t[0], t[1], t[2], t[3]}, Vector3::up(), color);
    }
    return *this;
}

MeshBuilder& MeshBuilder::Cylinder(const Vector3& center, const Vector3& axis, float radius, float length, int sides,
                                   const Color& color, const Color& capColor) {
    sides = std::max(3, sides);
    const Vector3 a = axis.normalized();
    // The helper must not be nearly parallel to the axis, or the cross product would shrink
    // towards zero; steep axes therefore use forward instead of up.
    const Vector3 helper = std::abs(a.y) < 0.9f ? Vector3::up() : Vector3::forward();
    const Vector3 u = Vector3::Cross(a, helper).normalized();
    const Vector3 v = Vector3::Cross(a, u).normalized();
    const Vector3 h = a * (length * 0.5f);
    std::vector<Vector3> capA, capB;
    for (int i = 0; i < sides; ++i) {
        const float angle = 6.2831853f * static_cast<float>(i) / static_cast<float>(sides);
        const Vector3 r = (u * std::cos(angle) + v * std::sin(angle)) * radius;
        capA.push_back(center - h + r);
        capB.push_back(center + h + r);
    }
    for (int i = 0; i < sides; ++i) {
        const int j = (i + 1) % sides;
        // Measured from the centre of the same cap, so it points straight away from the axis with
        // no part along it.
        const Vector3 mid = (capA[i] + capA[j]) * 0.5f - (center - h);
        Face({capA[i], capA[j], capB[j], capB[i]}, mid, color);
    }
    Face(capA, -a, capColor);
    Face(capB, a, capColor);
    return *this;
}

MeshBuilder& MeshBuilder::Cone(const Vector3& base, float radius, float height, int sides, const Color& color) {
    sides = std::max(3, sides);
    const Vector3 tip = base + Vector3(0.0f, height, 0.0f);
    std::vector<Vector3> ring;
    for (int i = 0; i < sides; ++i) {
        const float angle = 6.2831853f * static_cast<float>(i) / static_cast<float>(sides);
        ring.push_back(base + Vector3(std::cos(angle) * radius, 0.0f, std::sin(angle) * radius));
    }
    for (int i = 0; i < sides; ++i) {
        const int j = (i + 1) % sides;
        // This is not the exact slope of the side. AddFace uses only the sign of its dot product
        // with the normal, so a rough outward and upward direction is enough.
        const Vector3 mid = (ring[i] + ring[j]) * 0.5f - base + Vector3(0.0f, radius * 0.3f, 0.0f);
        Face({ring[i], ring[j], tip}, mid, color);
    }
    Face(ring, Vector3::down(), color);
    return *this;
}

MeshBuilder& MeshBuilder::Ball(const Vector3& c, const Vector3& r, const Color& color) {
    // An octahedron with each face split in four, pushed onto the ellipsoid.
    const Vector3 axes[6] = {Vector3::right(), -Vector3::right(),  Vector3::up(),
                             -Vector3::up(),   Vector3::forward(), -Vector3::forward()};
    // Indices into axes: the first four faces surround the up axis, the last four the down axis.
    // Each is split in four below, giving 32 triangles.
    const int faces[8][3] = {{0, 2, 4}, {4, 2, 1}, {1, 2, 5}, {5, 2, 0}, {0, 4, 3}, {4, 1, 3}, {1, 5, 3}, {5, 0, 3}};
    auto place = [&](Vector3 d) {
        // Normalising first puts the point on the unit sphere, and the radii then stretch it per
        // axis. Neighbouring faces compute the same edge midpoints, so they meet without gaps.
        d = d.normalized();
        return c + Vector3(d.x * r.x, d.y * r.y, d.z * r.z);
    };
    for (const auto& f : faces) {
        const Vector3 p0 = axes[f[0]], p1 = axes[f[1]], p2 = axes[f[2]];
        const Vector3 m01 = (p0 + p1) * 0.5f, m12 = (p1 + p2) * 0.5f, m20 = (p2 + p0) * 0.5f;
        const Vector3 tris[4][3] = {{p0, m01, m20}, {m01, p1, m12}, {m20, m12, p2}, {m01, m12, m20}};
        for (const auto& t : tris) {
            const Vector3 a = place(t[0]), b = place(t[1]), d = place(t[2]);
            Face({a, b, d}, (a + b + d) * (1.0f / 3.0f) - c, color);
        }
    }
    return *this;
}

MeshBuilder& MeshBuilder::Plane(const Vector3& c, const Vector2& size, const Color& color) {
    const float x = size.x * 0.5f, z = size.y * 0.5f;
    return Face({{c.x - x, c.y, c.z - z}, {c.x - x, c.y, c.z + z}, {c.x + x, c.y, c.z + z}, {c.x + x, c.y, c.z - z}},
                Vector3::up(), color);
}

// The arrays are left as they are, so the builder can take more shapes and build again with the
// earlier ones included.
std::shared_ptr<Mesh> MeshBuilder::Build(const std::string& name) const {
    auto mesh = std::make_shared<Mesh>(name);
    mesh->SetVertices(positions_);
    mesh->SetNormals(normals_);
    mesh->SetColors(colors_);
    if (hasUvs_) {
        mesh->SetUVs(uvs_);
    }
    mesh->SetTriangles(triangles_);
    mesh->MarkFaceNormals();
    return mesh;
}

}  // namespace engine

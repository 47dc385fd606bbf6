/*
 * Builds a Bullet shape from a copied vertex and triangle list, either as a convex hull or as a
 * static triangle mesh. SetMesh and SetConvex only mark the shape dirty; BuildShape later applies
 * the scale and picks the kind. A hull holds its own points, whereas the triangle shape reads from
 * buffers owned by this object, so those must outlive it and stay unchanged while it is in use.
 */
#include "engine/physics/MeshCollider.h"

#include <btBulletCollisionCommon.h>

#include <stdexcept>
#include <string>

#include "engine/core/Debug.h"
#include "engine/physics/ColliderGeometry.h"
#include "engine/scene/GameObject.h"

namespace engine {
namespace {

// Hull shapes keep a thin rounding margin for robust contacts; thin enough not to show in queries.
constexpr float kHullMargin = 0.01f;

}  // namespace

MeshCollider::MeshCollider() = default;
// Defined here, where Bullet's header is included, because unique_ptr needs the complete type to
// delete meshInterface_.
MeshCollider::~MeshCollider() = default;

void MeshCollider::SetMesh(std::span<const Vector3> vertices, std::span<const int> triangles) {
    // Both checks run before anything is assigned, so a rejected mesh leaves the previous one in
    // place.
    if (triangles.size() % 3 != 0) {
        throw std::invalid_argument("MeshCollider triangle index count must be a multiple of 3, got " +
                                    std::to_string(triangles.size()));
    }
    for (int index : triangles) {
        if (index < 0 || static_cast<std::size_t>(index) >= vertices.size()) {
            throw std::invalid_argument("MeshCollider triangle index " + std::to_string(index) + " out of range for " +
                                        std::to_string(vertices.size()) + " vertices");
        }
    }
    vertices_.assign(vertices.begin(), vertices.end());
    triangles_.assign(triangles.begin(), triangles.end());
    MarkShapeDirty();
}

void MeshCollider::SetConvex(bool convex) {
    if (convex != convex_) {
        convex_ = convex;
        MarkShapeDirty();
    }
}

std::unique_ptr<btCollisionShape> MeshCollider::BuildShape(const Vector3& scale, bool forDynamicBody) {
    if (vertices_.empty()) {
        return nullptr;
    }
    // Without triangles there is no surface to collide with, so bare vertices also become a hull.
    const bool useHull = convex_ || forDynamicBody || triangles_.empty();
    if (!convex_ && forDynamicBody && !warnedConcaveOnBody_) {
        warnedConcaveOnBody_ = true;
        Debug::LogWarning("MeshCollider on '" + name() +
                          "': a non-kinematic Rigidbody needs a convex mesh; using the mesh's convex hull.");
    }
    if (useHull) {
        auto hull = std::make_unique<btConvexHullShape>();
        for (const Vector3& v : vertices_) {
            const Vector3 s = Vector3::Scale(v, scale);
            // Passing false puts off the bounding box update, which is then done once after the
            // last point instead of for every point.
            hull->addPoint(btVector3(s.x, s.y, s.z), false);
        }
        hull->recalcLocalAabb();
        hull->setMargin(kHullMargin);
        return hull;
    }
    scaledVertices_.clear();
    scaledVertices_.reserve(vertices_.size() * 3);
    for (const Vector3& v : vertices_) {
        const Vector3 s = Vector3::Scale(v, scale);
        scaledVertices_.insert(scaledVertices_.end(), {s.x, s.y, s.z});
    }
    btIndexedMesh part;
    // Three indices make a triangle, so 12 indices give 4. Bullet stores only the pointers set
    // below and does not copy the arrays, which is why the scaled vertices live in a member and
    // not in a local.
    part.m_numTriangles = static_cast<int>(triangles_.size() / 3);
    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(triangles_.data());
    part.m_triangleIndexStride = 3 * sizeof(int);
    part.m_numVertices = static_cast<int>(vertices_.size());
    part.m_vertexBase = reinterpret_cast<const unsigned char*>(scaledVertices_.data());
    part.m_vertexStride = 3 * sizeof(float);
    part.m_indexType = PHY_INTEGER;
    part.m_vertexType = PHY_FLOAT;
    meshInterface_ = std::make_unique<btTriangleIndexVertexArray>();
    meshInterface_->addIndexedMesh(part, PHY_INTEGER);
    return std::make_unique<btBvhTriangleMeshShape>(meshInterface_.get(), true);
}

Bounds MeshCollider::ComputeWorldBounds() const {
    if (vertices_.empty()) {
        return Bounds(transform()->position(), Vector3::zero());
    }
    const Transform* t = transform();
    // Starts from the first vertex, so the world origin is not pulled into the box.
    Bounds b(t->TransformPoint(vertices_[0]), Vector3::zero());
    for (const Vector3& v : vertices_) {
        b.Encapsulate(t->TransformPoint(v));
    }
    return b;
}

// Uses the bounding box of the scaled vertices as an estimate, not the exact mesh volume. Extents
// of 2, 3 and 1 give 6; a mesh flat along one axis gives 0.
float MeshCollider::Volume(const Vector3& scale) const {
    if (vertices_.empty()) {
        return 0.0f;
    }
    Bounds b(Vector3::Scale(vertices_[0], scale), Vector3::zero());
    for (const Vector3& v : vertices_) {
        b.Encapsulate(Vector3::Scale(v, scale));
    }
    const Vector3 size = b.size();
    return size.x * size.y * size.z;
}

}  // namespace engine

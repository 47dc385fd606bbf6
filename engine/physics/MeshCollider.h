#pragma once

#include <span>
#include <vector>

#include "engine/physics/Collider.h"

class btTriangleIndexVertexArray;

namespace engine {

// A collider from a mesh: vertices in the transform's local space and a triangle list (three indices
// per triangle, clockwise seen from the front as the engine's meshes are). Convex colliders use the
// vertices' convex hull; others collide with the triangles themselves, front faces only for rays.
// A body that is not kinematic can only carry convex shapes, so a non-convex mesh on one is used as
// its hull (with a warning).
class MeshCollider final : public Collider {
public:
    MeshCollider();
    ~MeshCollider() override;

    // Throws std::invalid_argument when the index count is not a multiple of 3 or an index is out
    // of range. The arrays are copied. Engine meshes plug in through this overload.
    void SetMesh(std::span<const Vector3> vertices, std::span<const int> triangles);
    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<int>& triangles() const { return triangles_; }
    bool convex() const { return convex_; }
    void SetConvex(bool convex);

protected:
    std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale, bool forDynamicBody) override;
    Bounds ComputeWorldBounds() const override;
    float Volume(const Vector3& scale) const override;

private:
    std::vector<Vector3> vertices_;
    std::vector<int> triangles_;
    bool convex_ = false;
    bool warnedConcaveOnBody_ = false;
    // Storage the triangle shape reads from; rebuilt with the shape.
    std::vector<float> scaledVertices_;
    std::unique_ptr<btTriangleIndexVertexArray> meshInterface_;
};

}  // namespace engine

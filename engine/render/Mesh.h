#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace engine {

// A process-unique number that a copy does not share: GPU caches key on it, so a copy, or a new mesh
// at a freed mesh's address, is never mistaken for the original.
class MeshUid {
public:
    MeshUid() : value_(Next()) {}
    MeshUid(const MeshUid&) : value_(Next()) {}
    MeshUid& operator=(const MeshUid&) { return *this; }
    std::uint64_t value() const { return value_; }

private:
    static std::uint64_t Next();
    std::uint64_t value_;
};

// CPU-side triangle mesh: per-vertex channels of equal length (an empty channel is absent) and one
// list of triangle indices, clockwise when seen from the front (left-handed). The GPU copy comes with
// the render backend.
class Mesh {
public:
    Mesh() = default;
    explicit Mesh(std::string name) : name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    int vertexCount() const { return static_cast<int>(vertices_.size()); }
    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<Vector3>& normals() const { return normals_; }
    // xyz the tangent, w the handedness: bitangent = cross(normal, tangent.xyz) * w.
    const std::vector<Vector4>& tangents() const { return tangents_; }
    const std::vector<Vector2>& uv() const { return uv_; }
    const std::vector<Color>& colors() const { return colors_; }
    const std::vector<int>& triangles() const { return triangles_; }
    const Bounds& bounds() const { return bounds_; }

    // Recalculates the bounds, as assigning vertices does in the engine; present channels are resized
    // to the new count. Throws std::invalid_argument when fewer vertices remain than the triangles
    // reference.
    void SetVertices(std::vector<Vector3> vertices);
    // The same, copied into the mesh's own list: no allocation when the count stays.
    void CopyVertices(std::span<const Vector3> vertices);
    // The other channels are empty or exactly vertexCount long; anything else throws
    // std::invalid_argument and leaves the mesh unchanged.
    void SetNormals(std::vector<Vector3> normals);
    void SetTangents(std::vector<Vector4> tangents);
    void SetUVs(std::vector<Vector2> uv);
    void SetColors(std::vector<Color> colors);
    // A multiple of three indices, each in [0, vertexCount); otherwise std::invalid_argument.
    void SetTriangles(std::vector<int> triangles);
    void SetBounds(const Bounds& bounds) { bounds_ = bounds; }

    // Raised by every change of the vertex data; backends re-upload a mesh whose version moved.
    std::uint64_t version() const { return version_; }
    std::uint64_t uniqueId() const { return uid_.value(); }
    // A mesh marked dynamic is rewritten often (dented walls, ribbons): backends stream it.
    bool isDynamic() const { return dynamic_; }
    void MarkDynamic() { dynamic_ = true; }
    // Every triangle has vertices of its own whose normal is the triangle's (built faces): lighting
    // the vertices lights the faces. Cleared by any change of the vertices or normals.
    bool hasFaceNormals() const { return faceted_; }
    void MarkFaceNormals() { faceted_ = true; }

    // Smallest box holding every vertex; a zero box for an empty mesh.
    void RecalculateBounds();
    // Each vertex gets the normalised sum of its triangles' face normals weighted by their areas.
    // A vertex used by no triangle gets a zero normal.
    void RecalculateNormals();
    // Per-triangle tangents from the uv gradients, averaged per vertex, made orthogonal to the
    // normal, with the handedness in w. Uses the mesh normals (recalculated ones when absent);
    // a vertex without usable uv gradients gets some unit tangent perpendicular to its normal.
    void RecalculateTangents();
    // Drops every channel and the triangles.
    void Clear();

private:
    void CheckChannelSize(std::size_t size, const char* channel) const;
    // SetVertices' steps before and after the list is replaced.
    void CheckVertexCount(std::size_t count);
    void AfterVerticesSet();

    std::string name_;
    std::vector<Vector3> vertices_;
    std::vector<Vector3> normals_;
    std::vector<Vector4> tangents_;
    std::vector<Vector2> uv_;
    std::vector<Color> colors_;
    std::vector<int> triangles_;
    Bounds bounds_;
    std::uint64_t version_ = 0;
    bool dynamic_ = false;
    bool faceted_ = false;
    MeshUid uid_;
};

}  // namespace engine

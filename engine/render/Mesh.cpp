/*
 * Holds the checks and the derived data of a CPU mesh. Vertices come first: the other channels and
 * the triangle indices are validated against the current vertex count, and replacing the vertices
 * resizes the channels present and refits the bounds. Normals are built from the triangles, and
 * tangents from the triangles, uvs and normals, so they have to be recalculated in that order
 * after an edit. Changes to vertex data raise the version that backends compare.
 */
#include "engine/render/Mesh.h"

#include <atomic>
#include <stdexcept>
#include <string>

#include "engine/math/Mathf.h"

namespace engine {

// The counter is atomic, so meshes made on different threads still get different numbers.
std::uint64_t MeshUid::Next() {
    static std::atomic<std::uint64_t> next{1};
    return next++;
}
namespace {

// Any unit vector perpendicular to `n` (n assumed unit or zero).
Vector3 AnyPerpendicular(const Vector3& n) {
    // The axis must not be near parallel to n, or the cross product would all but vanish. For a
    // unit n with |n.x| of at least 0.9, |n.y| is at most about 0.44, so up is a good choice
    // there.
    const Vector3 axis = Mathf::Abs(n.x) < 0.9f ? Vector3::right() : Vector3::up();
    Vector3 t = Vector3::Cross(axis, n).normalized();
    return t == Vector3::zero() ? Vector3::right() : t;
}

}  // namespace

// Size 0 passes because an empty channel means an absent one, so setting an empty list removes the
// channel.
void Mesh::CheckChannelSize(std::size_t size, const char* channel) const {
    if (size != 0 && size != vertices_.size()) {
        throw std::invalid_argument(
            std::string("Mesh.") + channel +
            " is out of bounds. The supplied array needs to be the same size as the Mesh.vertices array.");
    }
}

void Mesh::SetVertices(std::vector<Vector3> vertices) {
    CheckVertexCount(vertices.size());
    vertices_ = std::move(vertices);
    AfterVerticesSet();
}

void Mesh::CopyVertices(std::span<const Vector3> vertices) {
    CheckVertexCount(vertices.size());
    // The span must not point into this mesh's own vertices, since assign doesn't allow a source
    // inside the vector it overwrites.
    vertices_.assign(vertices.begin(), vertices.end());
    AfterVerticesSet();
}

// Also raises the version and drops the face normal mark for both vertex setters. It runs before
// the list is replaced, so a throw leaves the old vertices in place. A largest index of 5 needs at
// least 6 vertices.
void Mesh::CheckVertexCount(std::size_t count) {
    ++version_;
    faceted_ = false;
    for (int index : triangles_) {
        if (index >= static_cast<int>(count)) {
            throw std::invalid_argument(
                "Mesh.vertices is too small. The supplied vertex array has less vertices than are referenced by the "
                "triangles array.");
        }
    }
}

void Mesh::AfterVerticesSet() {
    // Present channels follow the vertex count, so every channel stays empty or full length.
    const std::size_t count = vertices_.size();
    if (!normals_.empty()) normals_.resize(count);
    if (!tangents_.empty()) tangents_.resize(count);
    if (!uv_.empty()) uv_.resize(count);
    if (!colors_.empty()) colors_.resize(count);
    RecalculateBounds();
}

// Drops the face normal mark, so MarkFaceNormals has to be called after the normals and vertices
// are set.
void Mesh::SetNormals(std::vector<Vector3> normals) {
    faceted_ = false;
    ++version_;
    CheckChannelSize(normals.size(), "normals");
    normals_ = std::move(normals);
}

void Mesh::SetTangents(std::vector<Vector4> tangents) {
    ++version_;
    CheckChannelSize(tangents.size(), "tangents");
    tangents_ = std::move(tangents);
}

void Mesh::SetUVs(std::vector<Vector2> uv) {
    ++version_;
    CheckChannelSize(uv.size(), "uv");
    uv_ = std::move(uv);
}

void Mesh::SetColors(std::vector<Color> colors) {
    ++version_;
    CheckChannelSize(colors.size(), "colors");
    colors_ = std::move(colors);
}

// Indices are checked against the present vertices, so a growing mesh sets its vertices first,
// while a shrinking one needs its triangles reduced, or Clear called, beforehand.
void Mesh::SetTriangles(std::vector<int> triangles) {
    ++version_;
    if (triangles.size() % 3 != 0) {
        throw std::invalid_argument(
            "Failed setting triangles. The number of supplied triangle indices must be a multiple of 3.");
    }
    for (int index : triangles) {
        if (index < 0 || index >= vertexCount()) {
            throw std::invalid_argument(
                "Failed setting triangles. Some indices are referencing out of bounds vertices. IndexCount: " +
                std::to_string(triangles.size()) + ", VertexCount: " + std::to_string(vertexCount()));
        }
    }
    triangles_ = std::move(triangles);
}

void Mesh::RecalculateBounds() {
    if (vertices_.empty()) {
        bounds_ = Bounds();
        return;
    }
    // Starting from a real vertex rather than zero keeps the origin out of the box when the mesh
    // lies away from it.
    Vector3 min = vertices_[0];
    Vector3 max = vertices_[0];
    for (const Vector3& v : vertices_) {
        min = Vector3::Min(min, v);
        max = Vector3::Max(max, v);
    }
    bounds_.SetMinMax(min, max);
}

void Mesh::RecalculateNormals() {
    ++version_;
    faceted_ = false;
    std::vector<Vector3> sums(vertices_.size());
    // Written as t + 2 < size because size - 2 would wrap round for an empty list. Only vertices
    // shared by index are smoothed together; duplicates at the same position keep separate normals
    // and so a hard edge.
    for (std::size_t t = 0; t + 2 < triangles_.size(); t += 3) {
        const int a = triangles_[t], b = triangles_[t + 1], c = triangles_[t + 2];
        // Twice the triangle's area in length: larger faces weigh more.
        const Vector3 face = Vector3::Cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
        sums[a] += face;
        sums[b] += face;
        sums[c] += face;
    }
    for (Vector3& n : sums) {
        n = n.normalized();
    }
    normals_ = std::move(sums);
}

void Mesh::RecalculateTangents() {
    ++version_;
    const std::size_t count = vertices_.size();
    std::vector<Vector3> normals = normals_;
    if (normals.size() != count) {
        // This call also raises the version again and clears the face normal mark.
        RecalculateNormals();
        normals.swap(normals_);  // the mesh keeps its own (absent) normals
    }
    std::vector<Vector3> sDir(count);
    std::vector<Vector3> tDir(count);
    // Without uvs the loop is skipped, both sums stay zero, and each tangent comes from
    // AnyPerpendicular.
    const bool hasUv = uv_.size() == count;
    for (std::size_t t = 0; hasUv && t + 2 < triangles_.size(); t += 3) {
        const int i0 = triangles_[t], i1 = triangles_[t + 1], i2 = triangles_[t + 2];
        const Vector3 e1 = vertices_[i1] - vertices_[i0];
        const Vector3 e2 = vertices_[i2] - vertices_[i0];
        const Vector2 d1 = uv_[i1] - uv_[i0];
        const Vector2 d2 = uv_[i2] - uv_[i0];
        // Solves for the directions in which u and v grow. With uv edges (1, 0) and (0, 1), det is
        // 1, s is e1 and u is e2. Mirroring the first edge to (-1, 0) makes det -1 and s -e1,
        // while u stays e2.
        const float det = d1.x * d2.y - d2.x * d1.y;
        if (Mathf::Abs(det) < 1e-12f) {
            continue;  // degenerate uv mapping: no gradient to follow
        }
        const float r = 1.0f / det;
        const Vector3 s = (e1 * d2.y - e2 * d1.y) * r;
        const Vector3 u = (e2 * d1.x - e1 * d2.x) * r;
        for (int i : {i0, i1, i2}) {
            sDir[i] += s;
            tDir[i] += u;
        }
    }
    tangents_.assign(count, Vector4());
    for (std::size_t i = 0; i < count; ++i) {
        const Vector3& n = normals[i];
        // Removes the part along the normal: for n (0, 0, 1) and a sum of (3, 0, 4), the dot
        // product is 4, which leaves (3, 0, 0) and the tangent (1, 0, 0).
        Vector3 tangent = (sDir[i] - n * Vector3::Dot(n, sDir[i])).normalized();
        if (tangent == Vector3::zero()) {
            tangent = AnyPerpendicular(n);
        }
        // Negative when the uvs are mirrored, so that the rebuilt bitangent follows growing v. A
        // zero sum gives 1.
        const float w = Vector3::Dot(Vector3::Cross(n, tangent), tDir[i]) < 0.0f ? -1.0f : 1.0f;
        tangents_[i] = Vector4(tangent, w);
    }
}

// The name, dynamic mark and unique id stay. With the triangles gone, a vertex list of any length
// is accepted next.
void Mesh::Clear() {
    ++version_;
    faceted_ = false;
    vertices_.clear();
    normals_.clear();
    tangents_.clear();
    uv_.clear();
    colors_.clear();
    triangles_.clear();
    bounds_ = Bounds();
}

}  // namespace engine

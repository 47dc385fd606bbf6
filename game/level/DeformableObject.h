#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/jobs/NativeArray.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collision.h"
#include "game/level/RoadEntity.h"

namespace engine {
class MeshFilter;
class MeshRenderer;
}  // namespace engine

namespace game {

// How hard a hit must be to dent a deformable object, and how far its vertices move.
struct DeformSetting {
    float collideMeshDeformMinCollideSpeed = 10.0f;  // m/s of relative speed, for gated hits
    float collideMeshDeformRadius = 0.2f;            // m around a contact point
    float collideMeshDeformMaxReplacement = 0.3f;    // m, largest displacement of a vertex

    float CollideMeshDeformMinCollideSpeed() const { return collideMeshDeformMinCollideSpeed; }
    float CollideMeshDeformRadius() const { return collideMeshDeformRadius; }
    float CollideMeshDeformMaxReplacement() const { return collideMeshDeformMaxReplacement; }

    static void RegisterType();
};

// Moves the vertices of one part near a contact point outward from it, on the side the hit drives
// into; linear falloff in the squared distance. Runs over vertex indices, each writing only its own.
struct DeformJob {
    engine::Vector3* cacheVertices = nullptr;  // local space, read and written
    float deformRadiusSqr = 0.0f;
    float collideMeshDeformMaxReplacement = 0.0f;
    engine::Vector3 relativeVelocity;
    engine::Matrix4x4 localToWorldMatrix;
    engine::Matrix4x4 worldToLocalMatrix;
    engine::Vector3 contactPoint;  // world

    void Execute(int index) const;
    // The whole part, spread over the job workers when it is large.
    void Run(int vertexCount) const;

    static constexpr int kBatchSize = 100;
};

// A road element whose meshes dent where things hit it; the dents accumulate until its segment is
// hidden, which restores the rest shape.
class DeformableObject : public RoadElement {
public:
    void OnRoadShow() override;
    void OnRoadHide() override;

    // Dents every part whose grown bounds hold a contact point. A hit by an object on the layer
    // whose number is `collisionLayer` must be fast enough and 0.1 s after the last such hit.
    void Deform(const engine::Collision& collision);

    const std::vector<engine::MeshFilter*>& DeformablePartsMeshFilters() const { return deformablePartsMeshFilters; }

    static void RegisterType();

protected:
    void OnCollisionEnter(const engine::Collision& collision) override;

private:
    int collisionLayer = 0;
    const DeformSetting* setting = nullptr;
    std::vector<engine::MeshFilter*> deformablePartsMeshFilters;
    std::vector<engine::MeshRenderer*> deformablePartsMeshRenderers;

    float lastDeformTime = -1e9f;
    std::vector<std::vector<engine::Vector3>> originalDeformableMeshVertices;
    std::vector<engine::ContactPoint> cacheContactPoints;
    std::unordered_map<engine::MeshFilter*, engine::NativeArray<engine::Vector3>*> AllMeshVertices;
    std::vector<std::unique_ptr<engine::NativeArray<engine::Vector3>>> ownArrays;
};

}  // namespace game

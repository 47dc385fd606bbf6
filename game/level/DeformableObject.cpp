/*
 * Dents meshes around the contact points of a collision and later restores them. OnRoadShow saves
 * each part's rest vertices and copies them into a working array. OnCollisionEnter filters the
 * hits and passes them to Deform, which runs a DeformJob on that array for each contact in reach
 * and then copies the array into the mesh. OnRoadHide puts the rest vertices back and gives up the
 * arrays. AllMeshVertices leads from a filter to its working array between show and hide, and
 * since that array keeps its dents, later hits build on earlier ones.
 */
#include "game/level/DeformableObject.h"

#include <algorithm>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Time.h"
#include "engine/jobs/ParallelFor.h"
#include "engine/math/Bounds.h"
#include "engine/math/Mathf.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace game {

namespace {
// A vertex costs a few matrix products.
constexpr double kNanosecondsPerVertex = 20.0;
// Gated hits closer together than this are one hit.
constexpr float kMinSecondsBetweenHits = 0.1f;
// Starting room, not a limit: a collision with more contacts makes the vector grow.
constexpr std::size_t kReservedContacts = 16;
}  // namespace

void DeformSetting::RegisterType() {
    engine::TypeRegistry::Register<DeformSetting>("DeformSetting")
        .Field("collideMeshDeformMinCollideSpeed", &DeformSetting::collideMeshDeformMinCollideSpeed)
        .Field("collideMeshDeformRadius", &DeformSetting::collideMeshDeformRadius)
        .Field("collideMeshDeformMaxReplacement", &DeformSetting::collideMeshDeformMaxReplacement);
}

void DeformJob::Execute(int index) const {
    engine::Vector3& v = cacheVertices[index];
    // The contact point, the radius and the displacement are in world space, so the vertex is
    // taken there, moved, and brought back to local space at the end.
    const engine::Vector3 w = localToWorldMatrix.MultiplyPoint3x4(v);
    const engine::Vector3 delta = w - contactPoint;
    // Compared squared, which spares the square root for vertices out of reach; a radius of 0.2
    // gives a limit of 0.04.
    const float d2 = delta.sqrMagnitude();
    // A vertex on the contact point has no direction to move in: it stays.
    if (d2 > deformRadiusSqr || d2 <= 0.0f) {
        return;
    }
    const engine::Vector3 u = delta / std::sqrt(d2);
    // Only vertices on the side the relative velocity points to are moved; at a right angle the
    // dot product is 0 and the vertex stays.
    if (engine::Vector3::Dot(u, relativeVelocity) <= 0.0f) {
        return;
    }
    // With a radius of 0.2 and a largest displacement of 0.3, a vertex 0.1 away has d2 = 0.01, a
    // ratio of 0.25 and k = 0.75, so it moves 0.225. At the edge of the radius k reaches 0.
    const float k = 1.0f - engine::Mathf::Clamp01(d2 / deformRadiusSqr);
    v = worldToLocalMatrix.MultiplyPoint3x4(w + u * (k * collideMeshDeformMaxReplacement));
}

void DeformJob::Run(int vertexCount) const {
    // Run completes before it returns, so the job can be reached through `this`.
    engine::ParallelFor::Run(
        vertexCount, kBatchSize, [this](int i) { Execute(i); }, kNanosecondsPerVertex);
}

void DeformableObject::OnRoadShow() {
    RoadEntity* road = OwnerRoadEntity();
    // The loop below appends, so whatever an earlier showing left has to go first.
    originalDeformableMeshVertices.clear();
    AllMeshVertices.clear();
    ownArrays.clear();
    cacheContactPoints.reserve(kReservedContacts);  // a dent in the race takes no new room
    for (engine::MeshFilter* filter : deformablePartsMeshFilters) {
        engine::Mesh* mesh = filter ? filter->mesh() : nullptr;
        // A missing filter or mesh still gets an empty entry, because OnRoadHide finds the rest
        // shape of part i at index i.
        originalDeformableMeshVertices.push_back(mesh ? mesh->vertices() : std::vector<engine::Vector3>{});
        if (!mesh) {
            continue;
        }
        // Valid for this pass of the loop only: the next push_back may move the entries.
        const std::vector<engine::Vector3>& rest = originalDeformableMeshVertices.back();
        const int count = static_cast<int>(rest.size());
        engine::NativeArray<engine::Vector3>* array = nullptr;
        if (road) {
            array = road->GetNativeArray<engine::Vector3>(count);
        } else {
            // Outside a segment (a tool, a test) the object keeps its arrays itself.
            ownArrays.push_back(std::make_unique<engine::NativeArray<engine::Vector3>>(count));
            // The unique_ptr keeps the array at a fixed address while ownArrays grows, so the raw
            // pointers in AllMeshVertices stay valid.
            array = ownArrays.back().get();
        }
        std::copy(rest.begin(), rest.end(), array->begin());
        AllMeshVertices[filter] = array;
    }
}

void DeformableObject::OnRoadHide() {
    RoadEntity* road = OwnerRoadEntity();
    for (std::size_t i = 0; i < deformablePartsMeshFilters.size(); ++i) {
        engine::MeshFilter* filter = deformablePartsMeshFilters[i];
        if (!filter) {
            continue;
        }
        // The index test covers a hide with no show before it, when no rest shape has been saved.
        if (engine::Mesh* mesh = filter->mesh(); mesh && i < originalDeformableMeshVertices.size()) {
            mesh->SetVertices(originalDeformableMeshVertices[i]);
        }
        auto it = AllMeshVertices.find(filter);
        if (it != AllMeshVertices.end() && road) {
            road->ReleaseNativeArray(it->second);
        }
    }
    // The map owns nothing: arrays from the road went back in the loop, and the object's own are
    // freed by the next line.
    AllMeshVertices.clear();
    ownArrays.clear();
}

void DeformableObject::OnCollisionEnter(const engine::Collision& collision) {
    const engine::GameObject* other = collision.gameObject();
    // Hits from any other layer skip both tests, go straight to Deform and leave lastDeformTime as
    // it is.
    if (other && other->layer() == collisionLayer) {
        const float minSpeed = setting ? setting->CollideMeshDeformMinCollideSpeed() : 0.0f;
        const float now = engine::Time::time();
        if (collision.relativeVelocity().magnitude() < minSpeed || now - lastDeformTime < kMinSecondsBetweenHits) {
            return;
        }
        // Only accepted hits restart the interval: of fast hits at 0.00, 0.05 and 0.12 s, the
        // first and third dent. The field's far negative start lets the first hit through.
        lastDeformTime = now;
    }
    Deform(collision);
}

void DeformableObject::Deform(const engine::Collision& collision) {
    if (!setting) {
        return;
    }
    cacheContactPoints.resize(static_cast<std::size_t>(collision.contactCount()));
    collision.GetContacts(cacheContactPoints);
    const float radius = setting->CollideMeshDeformRadius();
    // Filter i and renderer i describe the same part; with four filters and three renderers, only
    // three parts can dent.
    const std::size_t parts = std::min(deformablePartsMeshFilters.size(), deformablePartsMeshRenderers.size());
    for (std::size_t i = 0; i < parts; ++i) {
        engine::MeshFilter* filter = deformablePartsMeshFilters[i];
        engine::MeshRenderer* renderer = deformablePartsMeshRenderers[i];
        auto found = AllMeshVertices.find(filter);
        // No array means the part had no mesh when shown, or the object is not being shown now.
        if (!filter || !renderer || found == AllMeshVertices.end()) {
            continue;
        }
        engine::NativeArray<engine::Vector3>& vertices = *found->second;
        engine::Bounds bounds = renderer->bounds();
        // Grown because a contact just outside the part can still have vertices within its radius.
        // The test below then spares a pass over all vertices for contacts too far away.
        bounds.Expand(radius);
        bool dented = false;
        for (const engine::ContactPoint& contact : cacheContactPoints) {
            if (!bounds.Contains(contact.point)) {
                continue;
            }
            const engine::Transform* part = filter->transform();
            // Each contact's job finishes before the next starts and works on the vertices as the
            // previous one left them, so a vertex near two contacts can move twice.
            DeformJob job;
            job.cacheVertices = vertices.data();
            job.deformRadiusSqr = radius * radius;
            job.collideMeshDeformMaxReplacement = setting->CollideMeshDeformMaxReplacement();
            job.relativeVelocity = collision.relativeVelocity();
            job.localToWorldMatrix = part->localToWorldMatrix();
            job.worldToLocalMatrix = part->worldToLocalMatrix();
            job.contactPoint = contact.point;
            job.Run(vertices.length());
            dented = true;
        }
        // The mesh is written once, after all contacts, and not at all when none was in reach.
        if (dented) {
            filter->mesh()->CopyVertices(
                std::span<const engine::Vector3>(vertices.data(), static_cast<std::size_t>(vertices.length())));
        }
    }
}

void DeformableObject::RegisterType() {
    // Registered first, as the setting field below points to this type.
    DeformSetting::RegisterType();
    engine::TypeRegistry::Register<DeformableObject>("DeformableObject")
        .Base<RoadElement>()
        .Field("collisionLayer", &DeformableObject::collisionLayer)
        .Field("setting", &DeformableObject::setting)
        .Field("deformablePartsMeshFilters", &DeformableObject::deformablePartsMeshFilters)
        .Field("deformablePartsMeshRenderers", &DeformableObject::deformablePartsMeshRenderers);
}

}  // namespace game

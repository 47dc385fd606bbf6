#include "engine/assets/EngineTypes.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// The serialised form of a MeshCollider's geometry; SetMesh takes both arrays at once.
struct MeshColliderMesh {
    std::vector<Vector3> vertices;
    std::vector<int> triangles;
};

void RegisterPhysicsTypes() {
    TypeRegistry::RegisterEnum<RigidbodyConstraints>("RigidbodyConstraints",
                                                     {{"None", RigidbodyConstraints::None},
                                                      {"FreezePositionX", RigidbodyConstraints::FreezePositionX},
                                                      {"FreezePositionY", RigidbodyConstraints::FreezePositionY},
                                                      {"FreezePositionZ", RigidbodyConstraints::FreezePositionZ},
                                                      {"FreezeRotationX", RigidbodyConstraints::FreezeRotationX},
                                                      {"FreezeRotationY", RigidbodyConstraints::FreezeRotationY},
                                                      {"FreezeRotationZ", RigidbodyConstraints::FreezeRotationZ},
                                                      {"FreezePosition", RigidbodyConstraints::FreezePosition},
                                                      {"FreezeRotation", RigidbodyConstraints::FreezeRotation},
                                                      {"FreezeAll", RigidbodyConstraints::FreezeAll}});

    TypeRegistry::Register<Rigidbody>("Rigidbody")
        .Property("mass", &Rigidbody::mass, &Rigidbody::SetMass)
        .Property("drag", &Rigidbody::drag, &Rigidbody::SetDrag)
        .Property("angularDrag", &Rigidbody::angularDrag, &Rigidbody::SetAngularDrag)
        .Property("maxAngularVelocity", &Rigidbody::maxAngularVelocity, &Rigidbody::SetMaxAngularVelocity)
        .Property("useGravity", &Rigidbody::useGravity, &Rigidbody::SetUseGravity)
        .Property("isKinematic", &Rigidbody::isKinematic, &Rigidbody::SetIsKinematic)
        .Property("constraints", &Rigidbody::constraints, &Rigidbody::SetConstraints);

    TypeRegistry::Register<Collider>("Collider").Property("isTrigger", &Collider::isTrigger, &Collider::SetIsTrigger);
    TypeRegistry::Register<BoxCollider>("BoxCollider")
        .Base<Collider>()
        .Property("center", &BoxCollider::center, &BoxCollider::SetCenter)
        .Property("size", &BoxCollider::size, &BoxCollider::SetSize);
    TypeRegistry::Register<SphereCollider>("SphereCollider")
        .Base<Collider>()
        .Property("center", &SphereCollider::center, &SphereCollider::SetCenter)
        .Property("radius", &SphereCollider::radius, &SphereCollider::SetRadius);
    TypeRegistry::Register<CapsuleCollider>("CapsuleCollider")
        .Base<Collider>()
        .Property("center", &CapsuleCollider::center, &CapsuleCollider::SetCenter)
        .Property("radius", &CapsuleCollider::radius, &CapsuleCollider::SetRadius)
        .Property("height", &CapsuleCollider::height, &CapsuleCollider::SetHeight)
        .Property("direction", &CapsuleCollider::direction, &CapsuleCollider::SetDirection);
    TypeRegistry::Register<MeshColliderMesh>("MeshColliderMesh")
        .Field("vertices", &MeshColliderMesh::vertices)
        .Field("triangles", &MeshColliderMesh::triangles);
    TypeRegistry::Register<MeshCollider>("MeshCollider")
        .Base<Collider>()
        .Property("convex", &MeshCollider::convex, &MeshCollider::SetConvex)
        .Property(
            "mesh",
            [](const MeshCollider& c) {
                return MeshColliderMesh{c.vertices(), c.triangles()};
            },
            [](MeshCollider& c, const MeshColliderMesh& mesh) { c.SetMesh(mesh.vertices, mesh.triangles); });
}

void RegisterRenderTypes() {
    TypeRegistry::Register<Camera>("Camera")
        .Property("rect", &Camera::rect, &Camera::SetRect)
        .Property("fieldOfView", &Camera::fieldOfView, &Camera::SetFieldOfView)
        .Property("nearClipPlane", &Camera::nearClipPlane, &Camera::SetNearClipPlane)
        .Property("farClipPlane", &Camera::farClipPlane, &Camera::SetFarClipPlane)
        .Property("orthographic", &Camera::orthographic, &Camera::SetOrthographic)
        .Property("orthographicSize", &Camera::orthographicSize, &Camera::SetOrthographicSize)
        .Property("backgroundColor", &Camera::backgroundColor, &Camera::SetBackgroundColor)
        .Property("depth", &Camera::depth, &Camera::SetDepth)
        .Property("cullingMask", &Camera::cullingMask, &Camera::SetCullingMask);

    using Main = ParticleSystem::MainModule;
    using Emission = ParticleSystem::EmissionModule;
    TypeRegistry::Register<Main>("ParticleSystemMainModule")
        .Field("duration", &Main::duration)
        .Field("loop", &Main::loop)
        .Field("playOnAwake", &Main::playOnAwake)
        .Field("startLifetime", &Main::startLifetime)
        .Field("maxParticles", &Main::maxParticles);
    TypeRegistry::Register<Emission>("ParticleSystemEmissionModule")
        .Field("enabled", &Emission::enabled)
        .Field("rateOverTime", &Emission::rateOverTime);
    TypeRegistry::Register<ParticleSystem>("ParticleSystem")
        .Property(
            "main", [](const ParticleSystem& p) { return p.main(); },
            [](ParticleSystem& p, const Main& main) { p.main() = main; })
        .Property(
            "emission", [](const ParticleSystem& p) { return p.emission(); },
            [](ParticleSystem& p, const Emission& emission) { p.emission() = emission; });
    TrailRenderer::RegisterType();
    Animator::RegisterType();
}

void RegisterUiTypes() {
    TypeRegistry::Register<RectTransform>("RectTransform")
        .Property("anchorMin", &RectTransform::anchorMin, &RectTransform::SetAnchorMin)
        .Property("anchorMax", &RectTransform::anchorMax, &RectTransform::SetAnchorMax)
        .Property("pivot", &RectTransform::pivot, &RectTransform::SetPivot)
        .Property("sizeDelta", &RectTransform::sizeDelta, &RectTransform::SetSizeDelta)
        .Property("anchoredPosition", &RectTransform::anchoredPosition, &RectTransform::SetAnchoredPosition);
    TypeRegistry::Register<Graphic>("Graphic").Property("color", &Graphic::color, &Graphic::SetColor);
}

}  // namespace

void RegisterEngineTypes() {
    RegisterPhysicsTypes();
    RegisterRenderTypes();
    RegisterUiTypes();
}

}  // namespace engine

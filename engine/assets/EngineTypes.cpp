/*
 * Tells the type registry which engine components, structs and enums content files may use, and
 * under which names. RegisterEngineTypes calls one function per area. Within each, enums and
 * helper structs are registered before the types that contain them, and base types before derived
 * ones. Property joins a name to a getter and a setter, and Field joins it to a plain data member.
 * The names are part of the content format, so renaming one here breaks files that still use the
 * old one.
 */
#include "engine/assets/EngineTypes.h"

#include "engine/assets/MaterialAsset.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/ui/UiTypes.h"
#include "engine/vcam/CameraBrain.h"
#include "engine/vcam/NoiseProfile.h"
#include "engine/vcam/SmoothPath.h"
#include "engine/vcam/VirtualCamera.h"

namespace engine {

namespace {

// The serialised form of a MeshCollider's geometry; SetMesh takes both arrays at once.
struct MeshColliderMesh {
    std::vector<Vector3> vertices;
    std::vector<int> triangles;
};

// Keeps Rigidbody after its constraints enum, the colliders after their Collider base and
// MeshCollider after its mesh struct. New types should follow the same bottom-up order.
void RegisterPhysicsTypes() {
    // The strings are what content writes and the values are what the code gets. The two are tied
    // together here by hand, so a new enumerator stays unknown to content until it is added to
    // this list. FreezePosition, FreezeRotation and FreezeAll stand beside the single-axis names,
    // so a whole group can be given by one name.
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

    // Values go through the same setters that game code calls, so whatever a setter does besides
    // storing also happens on loading. Mass has an explicit range from 0.001 to 1e7 kg, which
    // leaves out zero and negative masses. The other properties give no range here.
    TypeRegistry::Register<Rigidbody>("Rigidbody")
        .Property("mass", &Rigidbody::mass, &Rigidbody::SetMass, FieldRange{0.001, 1e7})  // kg
        .Property("drag", &Rigidbody::drag, &Rigidbody::SetDrag)
        .Property("angularDrag", &Rigidbody::angularDrag, &Rigidbody::SetAngularDrag)
        .Property("friction", &Rigidbody::friction, &Rigidbody::SetFriction)
        .Property("maxAngularVelocity", &Rigidbody::maxAngularVelocity, &Rigidbody::SetMaxAngularVelocity)
        .Property("useGravity", &Rigidbody::useGravity, &Rigidbody::SetUseGravity)
        .Property("isKinematic", &Rigidbody::isKinematic, &Rigidbody::SetIsKinematic)
        .Property("constraints", &Rigidbody::constraints, &Rigidbody::SetConstraints);

    // Registered once and pulled in by the four collider shapes below through Base, so isTrigger
    // is declared in one place.
    TypeRegistry::Register<Collider>("Collider").Property("isTrigger", &Collider::isTrigger, &Collider::SetIsTrigger);
    // The size range starts at 1e-4 m, so a box with a zero edge falls outside it, while a thin
    // plate of 0.001 m is still within.
    TypeRegistry::Register<BoxCollider>("BoxCollider")
        .Base<Collider>()
        .Property("center", &BoxCollider::center, &BoxCollider::SetCenter)
        .Property("size", &BoxCollider::size, &BoxCollider::SetSize,
                  FieldRange{1e-4, 1e5});  // m: a flat box finds no contact
    // The radius has no range here, unlike the box size, so any limit must come from the registry
    // or from SetRadius.
    TypeRegistry::Register<SphereCollider>("SphereCollider")
        .Base<Collider>()
        .Property("center", &SphereCollider::center, &SphereCollider::SetCenter)
        .Property("radius", &SphereCollider::radius, &SphereCollider::SetRadius);
    // Radius, height and direction are separate properties with separate setters, so SetRadius may
    // run while the collider still has its old height, or the other way round.
    TypeRegistry::Register<CapsuleCollider>("CapsuleCollider")
        .Base<Collider>()
        .Property("center", &CapsuleCollider::center, &CapsuleCollider::SetCenter)
        .Property("radius", &CapsuleCollider::radius, &CapsuleCollider::SetRadius)
        .Property("height", &CapsuleCollider::height, &CapsuleCollider::SetHeight)
        .Property("direction", &CapsuleCollider::direction, &CapsuleCollider::SetDirection);
    // A plain struct with public members, so Field is enough. It exists for content: the collider
    // itself has no member of this type.
    TypeRegistry::Register<MeshColliderMesh>("MeshColliderMesh")
        .Field("vertices", &MeshColliderMesh::vertices)
        .Field("triangles", &MeshColliderMesh::triangles);
    // Vertices and triangles form a single "mesh" value, so the setter hands both to SetMesh in
    // one call and the collider does not see new vertices with old triangles. As two properties
    // they would arrive one after the other.
    TypeRegistry::Register<MeshCollider>("MeshCollider")
        .Base<Collider>()
        .Property("convex", &MeshCollider::convex, &MeshCollider::SetConvex)
        .Property(
            "mesh",
            [](const MeshCollider& c) {
                // Builds a new struct with copies of both arrays. Changing the result leaves the
                // collider as it was until the setter is called with it.
                return MeshColliderMesh{c.vertices(), c.triangles()};
            },
            [](MeshCollider& c, const MeshColliderMesh& mesh) { c.SetMesh(mesh.vertices, mesh.triangles); });
}

// Covers cameras, renderers, lights and particles, with the enums and module structs placed before
// the components that use them.
void RegisterRenderTypes() {
    TypeRegistry::RegisterEnum<CameraClearFlags>("CameraClearFlags", {{"Skybox", CameraClearFlags::Skybox},
                                                                      {"SolidColor", CameraClearFlags::SolidColor},
                                                                      {"Depth", CameraClearFlags::Depth},
                                                                      {"Nothing", CameraClearFlags::Nothing}});
    // Used by the Camera property "renderType" below, whose value is stored in the camera's extra
    // data and not reached through a getter and setter of Camera.
    TypeRegistry::RegisterEnum<CameraRenderType>(
        "CameraRenderType", {{"Base", CameraRenderType::Base}, {"Overlay", CameraRenderType::Overlay}});
    // Most properties map directly to a getter and setter pair. "renderType" and "rendererIndex"
    // live in the struct returned by cameraData(), so small lambdas adapt them: the getter reads
    // through a const Camera, and the setter assigns straight into the struct. Code added to
    // Camera's own setters would therefore not run for these two.
    TypeRegistry::Register<Camera>("Camera")
        .Property("rect", &Camera::rect, &Camera::SetRect)
        .Property("fieldOfView", &Camera::fieldOfView, &Camera::SetFieldOfView)
        .Property("nearClipPlane", &Camera::nearClipPlane, &Camera::SetNearClipPlane)
        .Property("farClipPlane", &Camera::farClipPlane, &Camera::SetFarClipPlane)
        .Property("orthographic", &Camera::orthographic, &Camera::SetOrthographic)
        .Property("orthographicSize", &Camera::orthographicSize, &Camera::SetOrthographicSize)
        .Property("backgroundColor", &Camera::backgroundColor, &Camera::SetBackgroundColor)
        .Property("depth", &Camera::depth, &Camera::SetDepth)
        .Property("cullingMask", &Camera::cullingMask, &Camera::SetCullingMask)

        .Property("clearFlags", &Camera::clearFlags, &Camera::SetClearFlags)
        .Property(
            "renderType", [](const Camera& c) { return c.cameraData().renderType; },
            [](Camera& c, CameraRenderType type) { c.cameraData().renderType = type; })
        .Property(
            "rendererIndex", [](const Camera& c) { return c.cameraData().rendererIndex; },
            [](Camera& c, int index) { c.cameraData().rendererIndex = index; });

    // Registered ahead of Renderer, whose shadowCastingMode property takes its values from these
    // four names.
    TypeRegistry::RegisterEnum<ShadowCastingMode>("ShadowCastingMode",
                                                  {{"Off", ShadowCastingMode::Off},
                                                   {"On", ShadowCastingMode::On},
                                                   {"TwoSided", ShadowCastingMode::TwoSided},
                                                   {"ShadowsOnly", ShadowCastingMode::ShadowsOnly}});
    // The content key is "mesh", but the value is the mesh's name, as meshName and SetMeshName
    // show. It is not a reference to an asset file, so it adds no dependency to the asset that
    // contains it.
    TypeRegistry::Register<MeshFilter>("MeshFilter").Property("mesh", &MeshFilter::meshName, &MeshFilter::SetMeshName);
    // "materials" works in one direction: content gives material assets, and the getter returns an
    // empty list because the renderer's materials are not turned back into assets. Code that reads
    // properties through the registry must not take that empty list to mean a renderer without
    // materials.
    TypeRegistry::Register<Renderer>("Renderer")
        .Property(
            "materials", [](const Renderer&) { return std::vector<const MaterialAsset*>(); },
            [](Renderer& r, const std::vector<const MaterialAsset*>& assets) {
                std::vector<std::shared_ptr<Material>> materials;
                // Makes one entry per asset in the same order, so the position in the content list
                // stays the position in the renderer's list. Two assets in content give two
                // materials, and an empty list gives an empty list.
                for (const MaterialAsset* asset : assets) {
                    materials.push_back(Material::Shared(asset));
                }
                // Replaces the renderer's whole list in one call instead of adding to it.
                r.SetSharedMaterials(std::move(materials));
            })
        .Property("shadowCastingMode", &Renderer::shadowCastingMode, &Renderer::SetShadowCastingMode)
        .Property("receiveShadows", &Renderer::receiveShadows, &Renderer::SetReceiveShadows)
        .Property("sortingOrder", &Renderer::sortingOrder, &Renderer::SetSortingOrder);
    // Adds no properties of its own. It is registered so that content can name this type, and what
    // it accepts comes from Renderer.
    TypeRegistry::Register<MeshRenderer>("MeshRenderer").Base<Renderer>();

    // The names offered for the Light property "lightType" below.
    TypeRegistry::RegisterEnum<LightType>(
        "LightType", {{"Directional", LightType::Directional}, {"Point", LightType::Point}, {"Spot", LightType::Spot}});
    TypeRegistry::RegisterEnum<LightShadows>(
        "LightShadows", {{"None", LightShadows::None}, {"Hard", LightShadows::Hard}, {"Soft", LightShadows::Soft}});
    // The type is stored under "lightType" although the accessor is type(). In settings files the
    // key "type" already names the registered struct, so the longer key keeps the two meanings
    // apart.
    TypeRegistry::Register<Light>("Light")
        .Property("lightType", &Light::type, &Light::SetType)
        .Property("color", &Light::color, &Light::SetColor)
        .Property("intensity", &Light::intensity, &Light::SetIntensity)
        .Property("shadows", &Light::shadows, &Light::SetShadows)
        .Property("shadowStrength", &Light::shadowStrength, &Light::SetShadowStrength)
        .Property("shadowBias", &Light::shadowBias, &Light::SetShadowBias)
        .Property("range", &Light::range, &Light::SetRange);

    using Main = ParticleSystem::MainModule;
    using Emission = ParticleSystem::EmissionModule;
    using Burst = ParticleSystem::Burst;
    using Shape = ParticleSystem::ShapeModule;
    using ColorOverLifetime = ParticleSystem::ColorOverLifetimeModule;
    using SizeOverLifetime = ParticleSystem::SizeOverLifetimeModule;
    // Registered before the main module, whose simulationSpace field takes one of these two names.
    TypeRegistry::RegisterEnum<ParticleSystemSimulationSpace>(
        "ParticleSystemSimulationSpace",
        {{"Local", ParticleSystemSimulationSpace::Local}, {"World", ParticleSystemSimulationSpace::World}});
    // Content can choose among these four shapes. A shape added to the enum also needs a line here
    // before a file can name it.
    TypeRegistry::RegisterEnum<ParticleSystemShapeType>("ParticleSystemShapeType",
                                                        {{"Sphere", ParticleSystemShapeType::Sphere},
                                                         {"Hemisphere", ParticleSystemShapeType::Hemisphere},
                                                         {"Cone", ParticleSystemShapeType::Cone},
                                                         {"Box", ParticleSystemShapeType::Box}});
    // The modules are plain structs, so values are written straight into their members and no
    // setter runs. A rule that links two fields, such as a start value and its randomness,
    // therefore has to be applied by the code that uses the module.
    TypeRegistry::Register<Main>("ParticleSystemMainModule")
        .Field("duration", &Main::duration)
        .Field("loop", &Main::loop)
        .Field("playOnAwake", &Main::playOnAwake)
        .Field("startLifetime", &Main::startLifetime)
        .Field("maxParticles", &Main::maxParticles)
        .Field("startLifetimeRandomness", &Main::startLifetimeRandomness)
        .Field("startSpeed", &Main::startSpeed)
        .Field("startSpeedRandomness", &Main::startSpeedRandomness)
        .Field("startSize", &Main::startSize)
        .Field("startSizeRandomness", &Main::startSizeRandomness)
        .Field("startColor", &Main::startColor)
        .Field("gravityModifier", &Main::gravityModifier)
        .Field("simulationSpace", &Main::simulationSpace);
    // Comes before the emission module because that module's "bursts" field is made of these.
    TypeRegistry::Register<Burst>("ParticleSystemBurst").Field("time", &Burst::time).Field("count", &Burst::count);
    TypeRegistry::Register<Emission>("ParticleSystemEmissionModule")
        .Field("enabled", &Emission::enabled)
        .Field("rateOverTime", &Emission::rateOverTime)
        .Field("bursts", &Emission::bursts);
    // One flat struct serves all the shape types: angle, radius and boxSize sit side by side, and
    // shapeType is a separate field. Changing the shape therefore does not change which keys a
    // file may contain.
    TypeRegistry::Register<Shape>("ParticleSystemShapeModule")
        .Field("enabled", &Shape::enabled)
        .Field("shapeType", &Shape::shapeType)
        .Field("angle", &Shape::angle)
        .Field("radius", &Shape::radius)
        .Field("boxSize", &Shape::boxSize)
        .Field("position", &Shape::position);
    // This module and the size module below follow one pattern: an enabled flag with a start and
    // an end value. They are registered under full names such as
    // "ParticleSystemSizeOverLifetimeModule", while the short aliases exist just in this function.
    TypeRegistry::Register<ColorOverLifetime>("ParticleSystemColorOverLifetimeModule")
        .Field("enabled", &ColorOverLifetime::enabled)
        .Field("startColor", &ColorOverLifetime::startColor)
        .Field("endColor", &ColorOverLifetime::endColor);
    TypeRegistry::Register<SizeOverLifetime>("ParticleSystemSizeOverLifetimeModule")
        .Field("enabled", &SizeOverLifetime::enabled)
        .Field("startSize", &SizeOverLifetime::startSize)
        .Field("endSize", &SizeOverLifetime::endSize);
    // Modules travel as whole values: the getter returns a copy, and the setter assigns over the
    // complete module. Changing one field through the registry therefore means reading the module,
    // changing the copy and writing it back, and anything set on the module in between is
    // overwritten. The material is write-only like the renderer's list. Its getter returns a null
    // pointer cast to the asset type, because a bare nullptr would give the lambda another return
    // type than the setter's parameter.
    TypeRegistry::Register<ParticleSystem>("ParticleSystem")
        .Property(
            "main", [](const ParticleSystem& p) { return p.main(); },
            [](ParticleSystem& p, const Main& main) { p.main() = main; })
        .Property(
            "emission", [](const ParticleSystem& p) { return p.emission(); },
            [](ParticleSystem& p, const Emission& emission) { p.emission() = emission; })
        .Property(
            "shape", [](const ParticleSystem& p) { return p.shape(); },
            [](ParticleSystem& p, const Shape& shape) { p.shape() = shape; })
        .Property(
            "colorOverLifetime", [](const ParticleSystem& p) { return p.colorOverLifetime(); },
            [](ParticleSystem& p, const ColorOverLifetime& m) { p.colorOverLifetime() = m; })
        .Property(
            "sizeOverLifetime", [](const ParticleSystem& p) { return p.sizeOverLifetime(); },
            [](ParticleSystem& p, const SizeOverLifetime& m) { p.sizeOverLifetime() = m; })
        .Property(
            "material", [](const ParticleSystem&) { return static_cast<const MaterialAsset*>(nullptr); },
            [](ParticleSystem& p, const MaterialAsset* asset) { p.SetMaterial(Material::Shared(asset)); });
    // These two classes register themselves through static functions of their own, so changes to
    // their content fields belong there and not in this function.
    TrailRenderer::RegisterType();
    Animator::RegisterType();
}

// Builds up in layers: octaves form a noise profile, a profile with gains forms the camera noise,
// and the virtual camera then holds the noise together with a path and a body kind. The blend
// types lead to CameraBrain in the same way.
void RegisterCameraRigTypes() {
    TypeRegistry::Register<NoiseOctave>("NoiseOctave")
        .Field("frequency", &NoiseOctave::frequency)
        .Field("amplitude", &NoiseOctave::amplitude);
    // Six separate channels, three for position and three for rotation, so the axes can be given
    // different noise.
    TypeRegistry::Register<NoiseProfile>("NoiseProfile")
        .Field("positionX", &NoiseProfile::positionX)
        .Field("positionY", &NoiseProfile::positionY)
        .Field("positionZ", &NoiseProfile::positionZ)
        .Field("rotationX", &NoiseProfile::rotationX)
        .Field("rotationY", &NoiseProfile::rotationY)
        .Field("rotationZ", &NoiseProfile::rotationZ);
    // The gains sit beside the profile and not inside it, so cameras can use equal profiles with
    // different strength and speed.
    TypeRegistry::Register<CameraNoise>("CameraNoise")
        .Field("profile", &CameraNoise::profile)
        .Field("amplitudeGain", &CameraNoise::amplitudeGain)
        .Field("frequencyGain", &CameraNoise::frequencyGain);
    // A plain struct that becomes the value of VirtualCamera's "path" field.
    TypeRegistry::Register<SmoothPath>("SmoothPath")
        .Field("waypoints", &SmoothPath::waypoints)
        .Field("looped", &SmoothPath::looped);
    // Selects how the virtual camera's body is handled. The value is an ordinary field beside the
    // settings for offsets and paths, so those keys stay valid whichever kind is chosen.
    TypeRegistry::RegisterEnum<CameraBody>("CameraBody", {{"None", CameraBody::None},
                                                          {"Transposer", CameraBody::Transposer},
                                                          {"TrackedDolly", CameraBody::TrackedDolly}});
    // Priority is the one value that goes through a setter, so whatever SetPriority does besides
    // storing also happens on loading. The rest are public members written directly. If one of
    // them later needs a check or a side effect, it must become a Property, or content would
    // bypass the new code.
    TypeRegistry::Register<VirtualCamera>("VirtualCamera")
        .Property("priority", &VirtualCamera::priority, &VirtualCamera::SetPriority)
        .Field("fieldOfView", &VirtualCamera::fieldOfView)
        .Field("body", &VirtualCamera::body)
        .Field("followOffset", &VirtualCamera::followOffset)
        .Field("damping", &VirtualCamera::damping)
        .Field("path", &VirtualCamera::path)
        .Field("pathPosition", &VirtualCamera::pathPosition)
        .Field("pathOffset", &VirtualCamera::pathOffset)
        .Field("trackedObjectOffset", &VirtualCamera::trackedObjectOffset)
        .Field("aimDamping", &VirtualCamera::aimDamping)
        .Field("noise", &VirtualCamera::noise);
    // Names the curves that a CameraBlendDefinition can ask for. They are registered first because
    // its "style" field uses them.
    TypeRegistry::RegisterEnum<BlendStyle>("BlendStyle", {{"Cut", BlendStyle::Cut},
                                                          {"EaseInOut", BlendStyle::EaseInOut},
                                                          {"EaseIn", BlendStyle::EaseIn},
                                                          {"EaseOut", BlendStyle::EaseOut},
                                                          {"HardIn", BlendStyle::HardIn},
                                                          {"HardOut", BlendStyle::HardOut},
                                                          {"Linear", BlendStyle::Linear}});
    // Keeps style and time together as one value, which CameraBrain holds as its default blend.
    TypeRegistry::Register<CameraBlendDefinition>("CameraBlendDefinition")
        .Field("style", &CameraBlendDefinition::style)
        .Field("time", &CameraBlendDefinition::time);
    // Registers two plain fields, so loading stores them without running any code of CameraBrain.
    TypeRegistry::Register<CameraBrain>("CameraBrain")
        .Field("defaultBlend", &CameraBrain::defaultBlend)
        .Field("ignoreTimeScale", &CameraBrain::ignoreTimeScale);
}

}  // namespace

// Must run before content that names these types is loaded, because the asset loader looks types
// up by name and fails the load of a settings asset whose type it does not find. The UI types are
// registered by a function of the UI module and are added here, so callers need this one call for
// the whole engine.
void RegisterEngineTypes() {
    RegisterPhysicsTypes();
    RegisterRenderTypes();
    RegisterCameraRigTypes();
    RegisterUiTypes();
}

}  // namespace engine

/*
 * Turns the scene into device calls, frame by frame. DrawMeshInstanced only queues requests;
 * RenderFrame then takes the base cameras in depth order, each followed by its overlay stack, and
 * RenderCamera gathers what a camera sees, batches it and sends it to the current RenderDevice,
 * with the passes of the renderer features run in between. One FrameState holds the queue, the
 * counters and the command buffers' temporaries. Several cameras read the same queue, so it is
 * emptied after the last one has drawn, and the frame's counters are published at that point too.
 */
#include "engine/render/Graphics.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

#include "engine/core/GlobalState.h"
#include "engine/core/MainLoop.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/CommandBuffer.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneRuntime.h"
#include "engine/scene/Transform.h"

namespace engine {
namespace {

// Instances per draw call: what one uniform block of matrices holds on GLES 3 class devices.
constexpr int kMaxInstancesPerDraw = 256;

struct FrameState {
    std::vector<InstancedDrawRequest> requests;
    // Matrix arrays of requests already drawn, kept for the next ones so a steady frame allocates none.
    std::vector<std::vector<Matrix4x4>> spareMatrices;
    // The counters of the last finished frame. Drawing adds to `building`, which RenderFrame
    // copies here at its end, so a reader does not see a half-counted frame.
    FrameStats stats;
    FrameStats building;
    // Kept here and not in the buffer's run, so a temporary obtained by one command buffer can be
    // read by a later one until it is released.
    std::map<int, RenderTexture*> temporaries;  // command-buffer temporaries by property id
    bool inFrame = false;
    // Makes the render hook run RenderFrame on a null device as well, so culling, batching and the
    // counters still work there.
    bool renderWithoutDevice = false;
    // While set, RenderFrame fills the screen with this colour and draws no camera.
    std::optional<Color> screenCover;
};

FrameState& State() {
    static FrameState state;
    return state;
}

// Recycles the matrix arrays. clear() empties an array but keeps its capacity, and
// DrawMeshInstanced takes it back from the spares. Dropping the requests also gives up their share
// in the materials.
void ClearRequests(FrameState& state) {
    for (InstancedDrawRequest& request : state.requests) {
        request.matrices.clear();
        state.spareMatrices.push_back(std::move(request.matrices));
    }
    state.requests.clear();
}

const GlobalResetRegistrar kResetGraphics(ResetOrder::Engine, [] { Graphics::Reset(); });

// A plane n·p + d >= 0 holds the inside.
struct Plane {
    Vector3 n;
    float d;
};

// Takes the six planes from the rows of projection × view. A point is inside when -w <= x <= w in
// clip space, and likewise for y and z, so row 3 plus row 0 is the left plane and row 3 minus row
// 0 the right one. The near plane is r3 + r2 because clip z starts at -1. The normals point
// inwards and are not unit length, which is enough for a sign test but not for measuring
// distances.
std::array<Plane, 6> FrustumPlanes(const Matrix4x4& vp) {
    std::array<Plane, 6> planes{};
    const Vector4 r0 = vp.GetRow(0), r1 = vp.GetRow(1), r2 = vp.GetRow(2), r3 = vp.GetRow(3);
    const Vector4 rows[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    for (int i = 0; i < 6; ++i) {
        planes[static_cast<std::size_t>(i)] = {Vector3(rows[i].x, rows[i].y, rows[i].z), rows[i].w};
    }
    return planes;
}

// Drops a box only when it lies wholly behind one plane; r is how far the box reaches along that
// plane's normal. For n = (1, 0, 0) and d = 5, a box centred at x = -7 with extent 1 gives -7 + 5
// + 1 = -1 and is out, with extent 3 it gives 1 and stays. A box outside near a corner of the
// frustum can still pass, which costs a draw but loses nothing visible.
bool Intersects(const std::array<Plane, 6>& planes, const Bounds& box) {
    const Vector3 c = box.center;
    const Vector3 e = box.extents;
    for (const Plane& p : planes) {
        const float r = e.x * std::abs(p.n.x) + e.y * std::abs(p.n.y) + e.z * std::abs(p.n.z);
        if (Vector3::Dot(p.n, c) + p.d + r < 0.0f) {
            return false;
        }
    }
    return true;
}

// The layer must lie in 0 to 31, since a longer shift is undefined. A mask of -1 has all 32 bits
// set and lets each layer through.
bool InMask(int layer, int mask) {
    return (mask & (1 << layer)) != 0;
}

std::int64_t TrianglesOf(const Mesh& mesh) {
    return static_cast<std::int64_t>(mesh.triangles().size() / 3);
}

void CountDraw(const DrawItem& item, bool shadow) {
    FrameStats& s = State().building;
    // Rounds up to whole draw calls: 600 instances give 855 / 256 = 3. This must agree with the
    // number of chunks DrawCounted sends.
    const int calls = (item.count + kMaxInstancesPerDraw - 1) / kMaxInstancesPerDraw;
    s.drawCalls += calls;
    if (shadow) {
        s.shadowDrawCalls += calls;
    }
    if (item.count > 1) {
        s.instancedDraws += calls;
    }
    s.triangles += TrianglesOf(*item.mesh) * item.count;
}

// Splits an item into chunks the device can take: 600 instances go out as 256, 256 and 88. The
// chunks share the item's matrix array, each starting further along, so the array must stay in
// place until the loop ends. The item is counted once as a whole afterwards, because CountDraw
// works out the chunks itself.
void DrawCounted(RenderDevice& device, const DrawItem& item) {
    for (int first = 0; first < item.count; first += kMaxInstancesPerDraw) {
        DrawItem chunk = item;
        chunk.matrices = item.matrices + first;
        chunk.count = std::min(kMaxInstancesPerDraw, item.count - first);
        device.Draw(chunk);
    }
    CountDraw(item, false);
}

// What one camera draws this frame, gathered before any device call.
struct CameraDraws {
    struct Entry {
        const Mesh* mesh;
        const Material* material;
        Matrix4x4 matrix;
        bool receiveShadows;
        bool castShadows;
        // Gather and DrawRenderers store the squared distance, which sorts the same way and saves
        // a square root. Shadow casters carry 0, as their order does not depend on it.
        float distance;  // from the camera, for transparent ordering
        int sortingOrder;
    };
    std::vector<Entry> opaque;
    std::vector<Entry> transparent;
    std::vector<Entry> casters;
    std::vector<Matrix4x4> opaqueMatrices;  // storage for the batched items; filled once
    std::vector<Matrix4x4> casterMatrices;
    std::vector<DrawItem> opaqueItems;
    std::vector<DrawItem> casterItems;
    std::vector<const ParticleSystem*> particles;
    std::vector<const TrailRenderer*> trails;
};

// Fills `out` with what this camera may draw, from the active renderers, the queued requests, the
// particle systems and the trails. A shadowDistance of 0 means that no casters are collected.
void Gather(Camera& camera, const std::array<Plane, 6>& planes, const Vector3& eye, float shadowDistance,
            CameraDraws& out) {
    const int mask = camera.cullingMask();
    auto add = [&](const Mesh* mesh, const Material* material, const Matrix4x4& matrix, const Bounds& box, bool receive,
                   ShadowCastingMode cast, int sortingOrder) {
        if (!mesh || !material || mesh->triangles().empty()) {
            return;
        }
        const bool casts = cast != ShadowCastingMode::Off;
        // Casters are picked before the frustum test, because an object out of view can still
        // throw its shadow into it. The box counts as a sphere: with a shadow distance of 50, a
        // centre 60 away and a radius of 15, the nearest point is at 45 and the object casts.
        if (casts && shadowDistance > 0.0f &&
            (box.center - eye).magnitude() - box.extents.magnitude() < shadowDistance) {
            out.casters.push_back({mesh, material, matrix, receive, true, 0.0f, sortingOrder});
        }
        // Objects that cast shadows but are not shown themselves leave here, after their caster
        // entry was made.
        if (cast == ShadowCastingMode::ShadowsOnly || !Intersects(planes, box)) {
            return;
        }
        const CameraDraws::Entry entry{mesh,        material, matrix, receive, casts, (box.center - eye).sqrMagnitude(),
                                       sortingOrder};
        (material->shader()->isTransparent() || material->renderQueue() > 2500 ? out.transparent : out.opaque)
            .push_back(entry);
    };
    for (Renderer* renderer : Renderer::Active()) {
        GameObject* object = renderer->gameObject();
        if (!object || !object->activeInHierarchy() || !InMask(object->layer(), mask)) {
            continue;
        }
        const Mesh* mesh = renderer->RenderMesh();
        if (!mesh) {
            continue;
        }
        const Bounds box = renderer->bounds();
        const Material* material = renderer->sharedMaterial();
        add(mesh, material ? material : Material::Default().get(), renderer->RenderMatrix(), box,
            renderer->receiveShadows(), renderer->shadowCastingMode(), renderer->sortingOrder());
        // Set to true here and not to false, since several cameras gather in one frame and a later
        // one must not undo what an earlier one saw. RenderFrame clears the flags before the first
        // camera.
        if (Intersects(planes, box)) {
            renderer->SetVisibleThisFrame(true);
        }
    }
    for (const InstancedDrawRequest& request : State().requests) {
        // A request without a camera is drawn by each camera whose mask admits its layer; one with
        // a camera only by that camera.
        if (!InMask(request.layer, mask) || (request.camera && request.camera != &camera)) {
            continue;
        }
        for (const Matrix4x4& matrix : request.matrices) {
            const Bounds& local = request.mesh->bounds();
            // The request's bounds: the local box moved by the matrix, widened by its scale.
            const Vector3 centre = matrix.MultiplyPoint3x4(local.center);
            // The longest transformed axis is the largest scale. Times the length of the extents,
            // it gives a radius that holds the mesh in any rotation: extents (3, 4, 0) have length
            // 5, so at scale 2 the radius is 10. The box is larger than needed but cheap to find
            // for each instance.
            const float scale = std::max({matrix.MultiplyVector(Vector3(1, 0, 0)).magnitude(),
                                          matrix.MultiplyVector(Vector3(0, 1, 0)).magnitude(),
                                          matrix.MultiplyVector(Vector3(0, 0, 1)).magnitude()});
            const float r = local.extents.magnitude() * scale;
            add(request.mesh, request.material.get(), matrix, Bounds(centre, Vector3(2 * r, 2 * r, 2 * r)),
                request.receiveShadows, request.castShadows, 0);
        }
    }
    // Particle systems and trails are not tested against the frustum; being active, on a visible
    // layer and non-empty is enough.
    for (ParticleSystem* system : ParticleSystem::Simulated()) {
        GameObject* object = system->gameObject();
        if (system->particleCount() > 0 && object && object->activeInHierarchy() && InMask(object->layer(), mask)) {
            out.particles.push_back(system);
        }
    }
    for (TrailRenderer* trail : TrailRenderer::Live()) {
        GameObject* object = trail->gameObject();
        // One point makes no segment, so a trail needs two before it has anything to draw.
        if (trail->positionCount() > 1 && object && object->activeInHierarchy() && InMask(object->layer(), mask)) {
            out.trails.push_back(trail);
        }
    }
}

Color32 ToColor32(const Color& c) {
    // The clamp comes before the conversion because a byte would wrap: 1.2 would become 306 and
    // end up as 50. Rounding to the nearest value turns 0.5 into 128.
    auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return Color32(byte(c.r), byte(c.g), byte(c.b), byte(c.a));
}

// Camera-facing quads, one per live particle.
void ParticleQuads(const ParticleSystem& system, const Vector3& right, const Vector3& up,
                   std::vector<QuadVertex>& out) {
    for (const Particle& p : system.particles()) {
        const Vector3 centre = system.WorldPosition(p);
        const float half = system.CurrentSize(p) * 0.5f;
        const Color32 color = ToColor32(system.CurrentColor(p));
        const Vector3 r = right * half, u = up * half;
        // Four vertices per quad, in order around its edge. The last pair runs from -1 to 1 across
        // the quad, with (0, 0) at the particle's centre.
        out.push_back({centre - r - u, color, {-1.0f, -1.0f}});
        out.push_back({centre - r + u, color, {-1.0f, 1.0f}});
        out.push_back({centre + r + u, color, {1.0f, 1.0f}});
        out.push_back({centre + r - u, color, {1.0f, -1.0f}});
    }
}

// A ribbon through the trail's points, turned to face the camera along its length.
void TrailQuads(const TrailRenderer& trail, const Vector3& eye, std::vector<QuadVertex>& out) {
    const int n = trail.positionCount();
    for (int i = 0; i + 1 < n; ++i) {
        const Vector3 a = trail.GetPosition(i), b = trail.GetPosition(i + 1);
        const Vector3 along = b - a;
        // The cross product is at right angles to both the segment and the line to the eye, which
        // shows the ribbon at its full width. It vanishes when the segment points straight at the
        // eye or both points coincide; the next line then picks a fixed direction, so that the
        // quad keeps its width.
        Vector3 side = Vector3::Cross(along, eye - a).normalized();
        if (side.sqrMagnitude() < 1e-6f) side = Vector3::right();
        const Vector3 sa = side * (trail.WidthAt(i) * 0.5f), sb = side * (trail.WidthAt(i + 1) * 0.5f);
        const Color32 ca = ToColor32(trail.ColorAt(i)), cb = ToColor32(trail.ColorAt(i + 1));
        out.push_back({a - sa, ca, {0.0f, -1.0f}});
        out.push_back({b - sb, cb, {0.0f, -1.0f}});
        out.push_back({b + sb, cb, {0.0f, 1.0f}});
        out.push_back({a + sa, ca, {0.0f, 1.0f}});
    }
}

// Squared distance from the eye to the closest instance's mesh centre. Centres, not nearest points:
// the long ground pieces reach under the camera, and drawn first they were shaded again under
// every car, tree and fence.
float NearestDistance(const DrawItem& item, const Vector3& eye) {
    // Close to the largest float, so the first instance replaces it.
    float best = 3.4e38f;
    const Vector3 centre = item.mesh->bounds().center;
    for (int i = 0; i < item.count; ++i) {
        const Vector3 p = item.matrices[i].MultiplyPoint3x4(centre);
        best = std::min(best, (p - eye).sqrMagnitude());
    }
    return best;
}

// Same mesh and material next to each other become one instanced draw. `matrices` must not grow
// afterwards: the items point into it.
void Batch(std::vector<CameraDraws::Entry>& entries, std::vector<Matrix4x4>& matrices, std::vector<DrawItem>& items) {
    // Brings equal entries next to each other, which the run search below relies on. The queue
    // comes first, so a batch never mixes queues and lower queues come earlier in the list. Mesh
    // addresses serve merely to group; their order means nothing.
    std::stable_sort(entries.begin(), entries.end(), [](const CameraDraws::Entry& a, const CameraDraws::Entry& b) {
        const int qa = a.material->renderQueue(), qb = b.material->renderQueue();
        if (qa != qb) return qa < qb;
        if (a.material != b.material) return a.material->GetInstanceID() < b.material->GetInstanceID();
        if (a.mesh != b.mesh) return a.mesh < b.mesh;
        return a.receiveShadows < b.receiveShadows;
    });
    matrices.clear();
    // The array is filled completely before the first pointer into it is taken; growing it later
    // could move the storage and leave the items pointing at freed memory.
    matrices.reserve(entries.size());
    for (const auto& e : entries) {
        matrices.push_back(e.matrix);
    }
    std::size_t i = 0;
    while (i < entries.size()) {
        std::size_t j = i + 1;
        // Extends the run while the entries can share a draw. Sorted entries A, A, A, B become one
        // item of 3 matrices at offset 0 and one of 1 matrix at offset 3.
        while (j < entries.size() && entries[j].mesh == entries[i].mesh && entries[j].material == entries[i].material &&
               entries[j].receiveShadows == entries[i].receiveShadows) {
            ++j;
        }
        DrawItem item;
        item.mesh = entries[i].mesh;
        item.material = entries[i].material;
        item.matrices = matrices.data() + i;
        item.count = static_cast<int>(j - i);
        item.receiveShadows = entries[i].receiveShadows;
        items.push_back(item);
        i = j;
    }
}

// Describes the sun for one camera, including the matrix that takes world positions into the
// shadow map. Without a sun, or with one the camera's mask excludes, the default state is
// returned; without shadows the shadow fields after the flags keep their defaults.
MainLightState MainLight(const RenderPipelineAsset* pipeline, const Camera& camera) {
    MainLightState light;
    Light* sun = Light::Sun();
    // The | 1 always admits layer 0, so a sun there lights even a camera whose mask leaves that
    // layer out.
    if (!sun || !sun->gameObject() || !InMask(sun->gameObject()->layer(), camera.cullingMask() | 1)) {
        return light;
    }
    light.enabled = true;
    light.direction = sun->transform()->forward();
    light.color = sun->color();
    light.intensity = sun->intensity();
    light.shadowStrength = sun->shadowStrength();
    const bool shadows = pipeline && pipeline->supportsMainLightShadows && sun->shadows() != LightShadows::None;
    light.shadows = shadows;
    light.softShadows = shadows && pipeline->supportsSoftShadows && sun->shadows() == LightShadows::Soft;
    // Past this return `pipeline` is known to be non-null, because `shadows` is false without one.
    if (!shadows) {
        return light;
    }
    light.shadowResolution = pipeline->shadowResolution;
    // The shadow map covers a sphere ahead of the camera; its centre snaps to whole texels so the
    // edges do not crawl as the camera moves.
    const float radius = pipeline->shadowDistance * 0.5f;
    const Transform* eye = camera.transform();
    // The sphere starts at the eye and ends at the shadow distance: for a distance of 50 the
    // radius is 25 and the centre lies 25 ahead.
    Vector3 centre = eye->position() + eye->forward() * radius;
    // For a light within about 8 degrees of vertical the usual up vector would be nearly parallel
    // to the view direction and give no stable sideways axis, so forward stands in for it.
    const Matrix4x4 pose = Matrix4x4::LookAt(Vector3::zero(), light.direction,
                                             std::abs(light.direction.y) > 0.99f ? Vector3::forward() : Vector3::up());
    const Matrix4x4 toLight = pose.inverse();
    Vector3 local = toLight.MultiplyPoint3x4(centre);
    // World size of one shadow texel. With radius 25 and a resolution of 1024 it is about 0.0488,
    // so a local x of 1.0 snaps down to 20 texels, about 0.977. Depth along the light is left as
    // it is, since it does not shift the texel grid.
    const float texel = 2.0f * radius / static_cast<float>(light.shadowResolution);
    local.x = std::floor(local.x / texel) * texel;
    local.y = std::floor(local.y / texel) * texel;
    centre = pose.MultiplyPoint3x4(local);
    // The light's viewpoint stands three radii behind the centre, so the sphere lies between two
    // and four radii deep, within the projection's range of 0.1 to six. Casters between the light
    // and the sphere therefore still land in the map.
    const Matrix4x4 lightPose =
        Matrix4x4::TRS(centre - light.direction * (radius * 3.0f), pose.rotation(), Vector3::one());
    // The pose looks along +Z while the projection expects a view down -Z, hence the flipped z
    // axis.
    const Matrix4x4 view = Matrix4x4::Scale(Vector3(1.0f, 1.0f, -1.0f)) * lightPose.inverse();
    const Matrix4x4 projection = Matrix4x4::Ortho(-radius, radius, -radius, radius, 0.1f, radius * 6.0f);
    light.worldToShadow = projection * view;
    return light;
}

// Runs the passes whose event lies in [from, to). The upper end is excluded, so adjoining ranges
// do not run a pass twice. A pass may draw to another target, so the camera's target is set again
// after each one.
void RunPasses(const std::vector<RenderPass*>& passes, RenderPassEvent from, RenderPassEvent to,
               const RenderingData& data, RenderDevice& device, const Rect& viewport, float scale) {
    for (RenderPass* pass : passes) {
        if (pass->renderPassEvent >= from && pass->renderPassEvent < to) {
            RenderContext context(data);
            pass->Execute(context, data);
            device.SetTarget(data.colorTarget, viewport, scale);
        }
    }
}

// Draws one camera into `target`, where nullptr is the screen. The lists are gathered and batched
// before the first pass runs, so what a pass changes in the scene does not alter this camera's
// lists.
void RenderCamera(Camera& camera, bool isBase, RenderTexture* target, int targetWidth, int targetHeight) {
    RenderDevice& device = RenderDevice::Current();
    RenderPipelineAsset* pipeline = GraphicsSettings::currentRenderPipeline();
    // The pipeline's render scale applies to the screen alone; a render texture is drawn at its
    // own size.
    const float scale = (target == nullptr && pipeline) ? std::clamp(pipeline->renderScale, 0.1f, 2.0f) : 1.0f;
    const Rect viewport = camera.pixelRect();
    State().building.cameras++;
    device.SetTarget(target, viewport, scale);

    if (isBase) {
        switch (camera.clearFlags()) {
            case CameraClearFlags::Skybox:
                // The sky is drawn over every pixel the opaque geometry leaves at the far plane, so
                // with a sky the colour needs no clear.
                device.Clear(true, RenderSettings::skybox() == nullptr,
                             RenderSettings::fog() ? RenderSettings::fogColor() : camera.backgroundColor());
                break;
            case CameraClearFlags::SolidColor:
                device.Clear(true, true, camera.backgroundColor());
                break;
            case CameraClearFlags::Depth:
                device.Clear(true, false, camera.backgroundColor());
                break;
            case CameraClearFlags::Nothing:
                break;
        }
    } else {
        // An overlay keeps the picture below it and clears only the depth, so its objects are not
        // hidden by the base camera's.
        device.Clear(true, false, camera.backgroundColor());
    }

    RenderingData data;
    data.camera = &camera;
    data.colorTarget = target;
    data.targetWidth = targetWidth;
    data.targetHeight = targetHeight;
    data.isBaseCamera = isBase;
    PassQueue queue;
    if (pipeline) {
        if (RendererData* renderer = pipeline->Renderer(camera.cameraData().rendererIndex)) {
            for (const auto& feature : renderer->features()) {
                if (feature->isActive) {
                    feature->AddRenderPasses(queue, data);
                }
            }
        }
    }
    std::vector<RenderPass*> passes = queue.passes();
    // Stable, so passes with the same event run in the order the features added them.
    std::stable_sort(passes.begin(), passes.end(),
                     [](const RenderPass* a, const RenderPass* b) { return a->renderPassEvent < b->renderPassEvent; });

    const Matrix4x4 view = camera.worldToCameraMatrix();
    const Matrix4x4 projection = camera.projectionMatrix();
    CameraView cameraView{view, projection, camera.transform()->position(), camera.orthographic(),
                          pipeline && pipeline->supportsHDR};
    const MainLightState light = MainLight(pipeline, camera);

    CameraDraws draws;
    // Passing 0 when the light casts no shadows also keeps `pipeline` from being read when it is
    // null.
    Gather(camera, FrustumPlanes(projection * view), cameraView.position,
           light.shadows ? pipeline->shadowDistance : 0.0f, draws);
    Batch(draws.opaque, draws.opaqueMatrices, draws.opaqueItems);
    // Nearest batches first, so the depth test drops what they hide before it is shaded (the ground
    // under everything goes last).
    std::stable_sort(draws.opaqueItems.begin(), draws.opaqueItems.end(), [&](const DrawItem& a, const DrawItem& b) {
        return NearestDistance(a, cameraView.position) < NearestDistance(b, cameraView.position);
    });
    Batch(draws.casters, draws.casterMatrices, draws.casterItems);

    RunPasses(passes, RenderPassEvent::BeforeRendering, RenderPassEvent::BeforeRenderingOpaques, data, device, viewport,
              scale);
    if (light.shadows && !draws.casterItems.empty()) {
        device.RenderShadowMap(light, draws.casterItems);
        for (const DrawItem& item : draws.casterItems) {
            CountDraw(item, true);
        }
        // RunPasses and the opaque draws that follow expect the camera's own target, so it is set
        // again after the shadow map.
        device.SetTarget(target, viewport, scale);
    }
    device.SetView(cameraView, light);
    RunPasses(passes, RenderPassEvent::BeforeRenderingOpaques, RenderPassEvent::AfterRenderingOpaques, data, device,
              viewport, scale);
    for (const DrawItem& item : draws.opaqueItems) {
        DrawCounted(device, item);
    }
    RunPasses(passes, RenderPassEvent::AfterRenderingOpaques, RenderPassEvent::BeforeRenderingSkybox, data, device,
              viewport, scale);
    // A pass may have set its own view and a default light, as DrawRenderers and
    // SetViewProjectionMatrices do. Without setting both again, the sky would be drawn with
    // whatever the last pass left behind.
    device.SetView(cameraView, light);
    if (isBase && camera.clearFlags() == CameraClearFlags::Skybox && RenderSettings::skybox()) {
        device.DrawSky(*RenderSettings::skybox());
        State().building.drawCalls++;
    }
    RunPasses(passes, RenderPassEvent::BeforeRenderingSkybox, RenderPassEvent::BeforeRenderingTransparents, data,
              device, viewport, scale);
    device.SetView(cameraView, light);
    // Blending needs the farthest first, so entries with equal queue and sorting order go by
    // falling distance. They are drawn one at a time, because grouping by mesh would break this
    // order.
    std::stable_sort(draws.transparent.begin(), draws.transparent.end(),
                     [](const CameraDraws::Entry& a, const CameraDraws::Entry& b) {
                         const int qa = a.material->renderQueue(), qb = b.material->renderQueue();
                         if (qa != qb) return qa < qb;
                         if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
                         return a.distance > b.distance;
                     });
    for (const auto& e : draws.transparent) {
        // Points at the matrix inside the entry, which is valid because the list no longer
        // changes.
        DrawItem item{e.mesh, e.material, &e.matrix, 1, e.receiveShadows};
        DrawCounted(device, item);
    }
    if (!draws.particles.empty() || !draws.trails.empty()) {
        std::vector<QuadVertex> quads;
        for (const TrailRenderer* trail : draws.trails) {
            TrailQuads(*trail, cameraView.position, quads);
        }
        if (!quads.empty()) {
            device.DrawQuads(quads, false, nullptr);
            State().building.drawCalls++;
            // Four vertices make two triangles, so the count is half the number of vertices.
            State().building.triangles += static_cast<std::int64_t>(quads.size() / 2);
        }
        // The same array is used again for the particles, which are sent in a draw of their own
        // after the trails.
        quads.clear();
        const Vector3 right = camera.transform()->right(), up = camera.transform()->up();
        for (const ParticleSystem* system : draws.particles) {
            ParticleQuads(*system, right, up, quads);
        }
        if (!quads.empty()) {
            // All particle systems in one draw: they share the soft-disc material.
            device.DrawQuads(quads, true, nullptr);
            State().building.drawCalls++;
            State().building.triangles += static_cast<std::int64_t>(quads.size() / 2);
        }
    }
    RunPasses(passes, RenderPassEvent::BeforeRenderingTransparents, RenderPassEvent::AfterRendering, data, device,
              viewport, scale);

    const auto sources = Draw2DSources::ForCamera(&camera);
    if (!sources.empty()) {
        DrawList2D list;
        for (IDraw2DSource* source : sources) {
            source->BuildDrawList2D(targetWidth, targetHeight, list);
        }
        // 2D positions are pixels of the whole target, so the viewport widens from the camera's
        // rectangle to the full target.
        device.SetTarget(target, Rect(0.0f, 0.0f, static_cast<float>(targetWidth), static_cast<float>(targetHeight)),
                         scale);
        device.Draw2D(list, targetWidth, targetHeight);
        State().building.batches2D += static_cast<int>(list.batches.size());
        State().building.drawCalls += static_cast<int>(list.batches.size());
    }
    // The upper limit is merely a number above the usual events, so passes at or after
    // AfterRendering run here, on top of the 2D lists.
    RunPasses(passes, RenderPassEvent::AfterRendering, static_cast<RenderPassEvent>(1 << 30), data, device, viewport,
              scale);
}

void InstallHookOnce() {
    // Hooks outlive global resets, so the render step is added once per process.
    static const bool installed = [] {
        MainLoop::AddHook(LoopStage::Render, 0, [] {
            if (RenderDevice::Current().isNull() && !State().renderWithoutDevice) {
                // Nothing is drawn in this case, but the queue must still be emptied, or the
                // requests of each frame would pile up.
                ClearRequests(State());
                return;
            }
            Graphics::RenderFrame();
        });
        return true;
    }();
    (void)installed;
}

// Turns an identifier into a texture at the moment the command runs. A destroyed texture and an
// unknown temporary give nullptr, the same value that stands for the screen.
RenderTexture* Resolve(const RenderTargetIdentifier& id, RenderTexture* cameraTarget) {
    switch (id.kind) {
        case RenderTargetIdentifier::Kind::CameraTarget:
            return cameraTarget;
        case RenderTargetIdentifier::Kind::Texture:
            return RenderTexture::Find(id.id);
        case RenderTargetIdentifier::Kind::Temporary: {
            auto it = State().temporaries.find(id.id);
            return it == State().temporaries.end() ? nullptr : it->second;
        }
    }
    return nullptr;
}

}  // namespace

RenderTargetIdentifier::RenderTargetIdentifier(const RenderTexture* texture)
    : kind(texture ? Kind::Texture : Kind::CameraTarget), id(texture ? texture->GetInstanceID() : 0) {}

// Queues the instances for the next RenderFrame. The matrices are copied and the material is
// shared, so the caller may drop both at once; the mesh is held as a plain pointer and has to live
// until the frame is drawn.
void Graphics::DrawMeshInstanced(const Mesh* mesh, int /*submesh*/, std::shared_ptr<Material> material,
                                 const Matrix4x4* matrices, int count, ShadowCastingMode castShadows,
                                 bool receiveShadows, int layer, const Camera* camera) {
    if (!mesh || !material || !matrices || count < 1) {
        return;
    }
    FrameState& state = State();
    InstancedDrawRequest request;
    // Reuses the storage of an earlier request; assign below then allocates only if the array is
    // too small.
    if (!state.spareMatrices.empty()) {
        request.matrices = std::move(state.spareMatrices.back());
        state.spareMatrices.pop_back();
    }
    request.mesh = mesh;
    request.material = std::move(material);
    request.matrices.assign(matrices, matrices + count);
    request.castShadows = castShadows;
    request.receiveShadows = receiveShadows;
    // Keeps the shift in InMask within its 32 bits.
    request.layer = std::clamp(layer, 0, 31);
    request.camera = camera;
    state.requests.push_back(std::move(request));
}

void Graphics::DrawMeshInstanced(const Mesh* mesh, int submesh, std::shared_ptr<Material> material,
                                 const std::vector<Matrix4x4>& matrices, ShadowCastingMode castShadows,
                                 bool receiveShadows, int layer, const Camera* camera) {
    // An empty vector arrives as a count of 0, which the other overload ignores.
    DrawMeshInstanced(mesh, submesh, std::move(material), matrices.data(), static_cast<int>(matrices.size()),
                      castShadows, receiveShadows, layer, camera);
}

void Graphics::DrawMesh(const Mesh* mesh, const Matrix4x4& matrix, std::shared_ptr<Material> material, int layer) {
    // Passing the address of the parameter works because the matrix is copied before this call
    // returns.
    DrawMeshInstanced(mesh, 0, std::move(material), &matrix, 1, ShadowCastingMode::On, true, layer);
}

const std::vector<InstancedDrawRequest>& Graphics::pendingRequests() {
    return State().requests;
}

// Replays the recorded commands on the device in order. With `camera` given, the camera target is
// that camera's; without it, it is the screen.
void Graphics::ExecuteCommandBuffer(const CommandBuffer& buffer, const RenderingData* camera) {
    RenderDevice& device = RenderDevice::Current();
    RenderTexture* cameraTarget = camera ? camera->colorTarget : nullptr;
    auto fullRect = [](const RenderTexture* texture) {
        return texture ? Rect(0.0f, 0.0f, static_cast<float>(texture->width()), static_cast<float>(texture->height()))
                       : Rect(0.0f, 0.0f, static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    };
    RenderTexture* current = cameraTarget;
    bool targetSet = false;
    // Sets the target as late as possible, just before something needs it, so a buffer that only
    // obtains temporaries leaves the device's target alone. The camera's own target gets the
    // camera's viewport, any other is used in full.
    auto ensureTarget = [&] {
        if (!targetSet) {
            device.SetTarget(
                current,
                camera && current == cameraTarget && camera->camera ? camera->camera->pixelRect() : fullRect(current),
                1.0f);
            targetSet = true;
        }
    };
    for (const auto& command : buffer.commands()) {
        std::visit(
            [&](const auto& op) {
                using Op = std::decay_t<decltype(op)>;
                if constexpr (std::is_same_v<Op, CommandBuffer::SetRenderTargetOp>) {
                    current = Resolve(op.target, cameraTarget);
                    targetSet = false;
                    ensureTarget();
                } else if constexpr (std::is_same_v<Op, CommandBuffer::ClearRenderTargetOp>) {
                    ensureTarget();
                    device.Clear(op.clearDepth, op.clearColor, op.color);
                } else if constexpr (std::is_same_v<Op, CommandBuffer::DrawRendererOp>) {
                    if (op.renderer && op.renderer->RenderMesh()) {
                        const Material* material = op.material ? op.material : op.renderer->sharedMaterial();
                        if (material) {
                            ensureTarget();
                            const Matrix4x4 matrix = op.renderer->RenderMatrix();
                            DrawCounted(device, DrawItem{op.renderer->RenderMesh(), material, &matrix, 1,
                                                         op.renderer->receiveShadows()});
                        }
                    }
                } else if constexpr (std::is_same_v<Op, CommandBuffer::DrawMeshOp>) {
                    if (op.mesh && op.material) {
                        ensureTarget();
                        DrawCounted(device, DrawItem{op.mesh, op.material, &op.matrix, 1, true});
                    }
                } else if constexpr (std::is_same_v<Op, CommandBuffer::BlitOp>) {
                    RenderTexture* source = Resolve(op.source, cameraTarget);
                    // A source that resolves to nullptr is skipped, which includes the camera
                    // target of a camera that draws to the screen.
                    if (source) {
                        device.Blit(source, Resolve(op.destination, cameraTarget), op.material);
                        State().building.blits++;
                        State().building.drawCalls++;
                        // The blit used a destination of its own, so the next draw has to set the
                        // current target again.
                        targetSet = false;
                    }
                } else if constexpr (std::is_same_v<Op, CommandBuffer::GetTemporaryRTOp>) {
                    auto& temporaries = State().temporaries;
                    // Asking twice for the same id first gives back the older texture; the map
                    // entry is the handle kept here for releasing it.
                    if (auto it = temporaries.find(op.nameId); it != temporaries.end()) {
                        RenderTexture::ReleaseTemporary(it->second);
                    }
                    temporaries[op.nameId] = RenderTexture::GetTemporary(op.width, op.height, op.depthBits);
                } else if constexpr (std::is_same_v<Op, CommandBuffer::SetViewProjectionOp>) {
                    // The camera sits at the origin of view space, so the inverse view matrix
                    // applied to zero gives its world position.
                    const Vector3 eye = op.view.inverse().MultiplyPoint3x4(Vector3::zero());
                    // The last element is 1 in an orthographic projection and 0 in a perspective
                    // one. The default light state is the one MainLight returns when there is no
                    // sun.
                    device.SetView(CameraView{op.view, op.projection, eye, op.projection.m[15] == 1.0f},
                                   MainLightState{});
                } else if constexpr (std::is_same_v<Op, CommandBuffer::SetInvertCullingOp>) {
                    device.SetInvertCulling(op.invert);
                } else if constexpr (std::is_same_v<Op, CommandBuffer::ReleaseTemporaryRTOp>) {
                    auto& temporaries = State().temporaries;
                    if (auto it = temporaries.find(op.nameId); it != temporaries.end()) {
                        RenderTexture::ReleaseTemporary(it->second);
                        temporaries.erase(it);
                    }
                }
            },
            command);
    }
}

// Lists the renderers this camera could see, with the same frustum and layer tests as Gather.
// Queued instances, particles and trails are not part of the result.
CullingResults RenderContext::Cull(Camera& camera) const {
    CullingResults results;
    results.camera = &camera;
    const std::array<Plane, 6> planes = FrustumPlanes(camera.projectionMatrix() * camera.worldToCameraMatrix());
    const int mask = camera.cullingMask();
    for (Renderer* renderer : Renderer::Active()) {
        GameObject* object = renderer->gameObject();
        if (object && object->activeInHierarchy() && InMask(object->layer(), mask) && renderer->RenderMesh() &&
            Intersects(planes, renderer->bounds())) {
            results.visibleRenderers.push_back(renderer);
        }
    }
    return results;
}

// Draws the culled renderers that pass the filters, for use inside a render pass. It leaves its
// own view and a default light on the device; RenderCamera sets its view again before its own
// draws.
void RenderContext::DrawRenderers(const CullingResults& culling, const DrawingSettings& drawing,
                                  const FilteringSettings& filtering) {
    if (!culling.camera) {
        return;
    }
    std::vector<CameraDraws::Entry> entries;
    const Vector3 eye = culling.camera->transform()->position();
    for (Renderer* renderer : culling.visibleRenderers) {
        const Material* own = renderer->sharedMaterial() ? renderer->sharedMaterial() : Material::Default().get();
        const int queue = own->renderQueue();
        // The renderer's own shader must carry one of the tags, even when an override material
        // does the drawing. An empty tag list matches nothing.
        const bool tagged = std::any_of(drawing.passTags.begin(), drawing.passTags.end(),
                                        [&](const std::string& tag) { return own->shader()->HasPassTag(tag); });
        if (!tagged || !InMask(renderer->gameObject()->layer(), filtering.layerMask) ||
            queue < filtering.renderQueueMin || queue > filtering.renderQueueMax ||
            (renderer->renderingLayerMask() & filtering.renderingLayerMask) == 0) {
            continue;
        }
        // The override is put in after the filters, so its render queue does not affect which
        // renderers are chosen.
        const Material* material = drawing.overrideMaterial ? drawing.overrideMaterial : own;
        entries.push_back({renderer->RenderMesh(), material, renderer->RenderMatrix(), renderer->receiveShadows(),
                           false, (renderer->bounds().center - eye).sqrMagnitude(), renderer->sortingOrder()});
    }
    // Nearest first, so that near surfaces can hide the far ones through the depth test.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const CameraDraws::Entry& a, const CameraDraws::Entry& b) { return a.distance < b.distance; });
    RenderDevice& device = RenderDevice::Current();
    Camera& camera = *culling.camera;
    device.SetTarget(data_.colorTarget, camera.pixelRect(), 1.0f);
    device.SetView(CameraView{camera.worldToCameraMatrix(), camera.projectionMatrix(), eye, camera.orthographic()},
                   MainLightState{});
    for (const CameraDraws::Entry& e : entries) {
        DrawCounted(device, DrawItem{e.mesh, e.material, &e.matrix, 1, e.receiveShadows});
    }
}

void Graphics::Blit(const RenderTexture* source, RenderTexture* destination, const Material* material) {
    if (source) {
        RenderDevice::Current().Blit(source, destination, material);
        // A blit made between frames is added to counters that the next RenderFrame resets, so it
        // does not show in the published ones.
        State().building.blits++;
    }
}

// Draws one whole frame. The counters and visibility flags are reset before any camera runs,
// because each camera only adds to them.
void Graphics::RenderFrame() {
    FrameState& state = State();
    RenderDevice& device = RenderDevice::Current();
    state.building = FrameStats();
    for (Renderer* renderer : Renderer::Active()) {
        renderer->SetVisibleThisFrame(false);
    }
    device.BeginFrame(Screen::width(), Screen::height());
    std::vector<Camera*> cameras;
    for (Camera* camera : Camera::allCameras()) {
        if (camera->cameraData().renderType == CameraRenderType::Base && camera->gameObject() &&
            camera->gameObject()->activeInHierarchy()) {
            cameras.push_back(camera);
        }
    }
    // Cameras of equal depth keep the order in which they were enabled.
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth() < b->depth(); });
    if (state.screenCover) {
        // At the screen cameras' render scale, so the screen's buffer keeps its size.
        const RenderPipelineAsset* pipeline = GraphicsSettings::currentRenderPipeline();
        const float scale = pipeline ? std::clamp(pipeline->renderScale, 0.1f, 2.0f) : 1.0f;
        device.SetTarget(nullptr,
                         Rect(0.0f, 0.0f, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())),
                         scale);
        device.Clear(true, true, *state.screenCover);
        // Empties the local list alone; the cameras stay enabled. Cameras with a texture target
        // pause as well, while EndFrame, the clearing of the queue and the counters below still
        // run.
        cameras.clear();
    }
    for (Camera* camera : cameras) {
        RenderTexture* target = camera->targetTexture();
        const int width = target ? target->width() : Screen::width();
        const int height = target ? target->height() : Screen::height();
        SceneRuntime::GuardCall([&] { RenderCamera(*camera, true, target, width, height); });
        // Overlays follow their base camera at once and get its target and size, so the stack is
        // complete before the next base camera starts. Cameras in the stack that are of the base
        // type or not active are passed over.
        for (Camera* overlay : camera->cameraData().cameraStack) {
            if (overlay->cameraData().renderType == CameraRenderType::Overlay && overlay->isActiveAndEnabled()) {
                SceneRuntime::GuardCall([&] { RenderCamera(*overlay, false, target, width, height); });
            }
        }
    }
    device.EndFrame();
    // Must come after the last camera, since each one reads the queue in Gather.
    ClearRequests(state);
    state.stats = state.building;
}

const FrameStats& Graphics::lastFrameStats() {
    return State().stats;
}

void Graphics::SetRenderWithoutDevice(bool render) {
    State().renderWithoutDevice = render;
}

void Graphics::SetScreenCover(std::optional<Color> color) {
    State().screenCover = color;
}

std::optional<Color> Graphics::screenCover() {
    return State().screenCover;
}

// The reverse of the test in the render hook: true when the hook would call RenderFrame and not
// just empty the queue.
bool Graphics::framesDrawn() {
    return !RenderDevice::Current().isNull() || State().renderWithoutDevice;
}

// May be called repeatedly; the static in InstallHookOnce adds the hook the first time only.
void Graphics::InstallFrameHook() {
    InstallHookOnce();
}

// Returns the frame state to its starting values and frees the spare matrix arrays. The main loop
// hook stays installed.
void Graphics::Reset() {
    FrameState& state = State();
    state.requests.clear();
    state.spareMatrices.clear();
    state.stats = FrameStats();
    state.building = FrameStats();
    state.temporaries.clear();
    state.renderWithoutDevice = false;
    state.screenCover.reset();
}

// Asks the current device on each call, so the answer follows a change of device.
bool SystemInfo::supportsComputeShaders() {
    return RenderDevice::Current().capabilities().supportsComputeShaders;
}
int SystemInfo::maxComputeWorkGroupSize() {
    return RenderDevice::Current().capabilities().maxComputeWorkGroupSize;
}
bool SystemInfo::SupportsRandomWriteOnRGBA8() {
    return RenderDevice::Current().capabilities().supportsRandomWriteRGBA8;
}
bool SystemInfo::supportsInstancing() {
    return RenderDevice::Current().capabilities().supportsInstancing;
}
const std::string& SystemInfo::graphicsDeviceName() {
    return RenderDevice::Current().capabilities().deviceName;
}

}  // namespace engine

/*
 * Fits root canvases to their pixel rectangles and turns the graphics below them into batches for
 * 2D drawing. A root canvas enters a shared list when enabled, and that list supplies the order
 * for drawing and input. Each draw first lays the canvas out, then walks the hierarchy depth first
 * to gather graphics with the matrix, alpha and clip they inherit, then builds meshes, merging
 * neighbours that share texture, material and clip. The layout stores the pixel rectangle and
 * scale factor that the point conversions read, so it has to run before them.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "engine/core/GlobalState.h"
#include "engine/core/Screen.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// Registered root canvases in the order they were enabled, not owned. The function-local static is
// built on first use, so it doesn't depend on initialisation order between source files.
std::vector<Canvas*>& Enabled() {
    static std::vector<Canvas*> canvases;
    return canvases;
}

const GlobalResetRegistrar kReset{ResetOrder::Engine, [] { Enabled().clear(); }};

Matrix4x4 LocalMatrix(const Transform& t) {
    return Matrix4x4::TRS(t.localPosition(), t.localRotation(), t.localScale());
}

Rect Intersect(const Rect& a, const Rect& b) {
    const float xMin = std::max(a.xMin(), b.xMin());
    const float yMin = std::max(a.yMin(), b.yMin());
    const float xMax = std::max(xMin, std::min(a.xMax(), b.xMax()));
    const float yMax = std::max(yMin, std::min(a.yMax(), b.yMax()));
    return Rect::MinMaxRect(xMin, yMin, xMax, yMax);
}

// Axis-aligned bounds of a local rectangle mapped through `m`.
Rect Bounds(const Matrix4x4& m, const Rect& r) {
    // All four corners are needed, as under a rotation any of them can be the outermost.
    const Vector3 corners[4] = {
        m.MultiplyPoint3x4(Vector3(r.xMin(), r.yMin(), 0)), m.MultiplyPoint3x4(Vector3(r.xMin(), r.yMax(), 0)),
        m.MultiplyPoint3x4(Vector3(r.xMax(), r.yMax(), 0)), m.MultiplyPoint3x4(Vector3(r.xMax(), r.yMin(), 0))};
    float xMin = corners[0].x, xMax = corners[0].x, yMin = corners[0].y, yMax = corners[0].y;
    for (const Vector3& c : corners) {
        xMin = std::min(xMin, c.x);
        xMax = std::max(xMax, c.x);
        yMin = std::min(yMin, c.y);
        yMax = std::max(yMax, c.y);
    }
    return Rect::MinMaxRect(xMin, yMin, xMax, yMax);
}

// What an object inherits from those above it. It is passed by value, so a change reaches the
// object's own graphics and its children but not its siblings.
struct WalkState {
    Matrix4x4 toCanvas;
    float alpha = 1.0f;
    bool blocksRaycasts = true;
    bool clipped = false;
    Rect clipRect;
};

// The Transform and RectTransform every UI object has are none of the kinds the walk looks for:
// skipped without a checked cast.
bool IsLayoutOnly(const Component& component, const GameObject& object) {
    // The typeid test matches RectTransform exactly; a class derived from it would still go
    // through the casts.
    return &component == object.transform() || typeid(component) == typeid(RectTransform);
}

// Runs over the components twice: groups and masks first, then graphics, so a group or mask also
// affects graphics on its own object whatever the component order. An object's graphics are added
// before its children's, which puts the children on top.
void Walk(const GameObject& object, WalkState state, PooledVector<CanvasGraphic>& out) {
    for (const auto& component : object.components()) {
        if (component->isDestroyed() || !component->enabled() || IsLayoutOnly(*component, object)) {
            continue;
        }
        if (auto* group = dynamic_cast<CanvasGroup*>(component.get())) {
            // Nested groups multiply: 0.5 below 0.5 gives 0.25.
            state.alpha *= group->alpha();
            state.blocksRaycasts = state.blocksRaycasts && group->blocksRaycasts();
        } else if (dynamic_cast<RectMask2D*>(component.get())) {
            if (auto* rect = object.GetComponent<RectTransform>()) {
                // The mask is taken as its bounding box in canvas space, so a rotated mask clips
                // to the upright box around it.
                const Rect bounds = Bounds(state.toCanvas, rect->rect());
                // The first mask sets the clip; further ones down the hierarchy can only narrow
                // it.
                state.clipRect = state.clipped ? Intersect(state.clipRect, bounds) : bounds;
                state.clipped = true;
            }
        }
    }
    for (const auto& component : object.components()) {
        if (IsLayoutOnly(*component, object)) {
            continue;
        }
        if (auto* graphic = dynamic_cast<Graphic*>(component.get()); graphic && graphic->isActiveAndEnabled()) {
            out.push_back({graphic, state.toCanvas, state.alpha, state.blocksRaycasts, state.clipped, state.clipRect});
        }
    }
    for (Transform* child : object.transform()->children()) {
        GameObject* childObject = child->gameObject();
        // Skipping the child here leaves out everything below it too.
        if (!childObject->activeInHierarchy() || childObject->isDestroyed()) {
            continue;
        }
        WalkState childState = state;
        // The parent's matrix stands on the left, so a point passes through the child's own
        // transform first. The root starts from identity, which keeps the canvas's world pose and
        // scale out of the result.
        childState.toCanvas = state.toCanvas * LocalMatrix(*child);
        Walk(*childObject, childState, out);
    }
}

}  // namespace

// Takes a canvas that is still registered out of both lists, which hold raw pointers; after a
// normal disable this does nothing.
Canvas::~Canvas() {
    OnDisable();
}

bool Canvas::isRootCanvas() const {
    // The search starts at the parent, because the canvas itself must not count as a canvas above
    // it.
    const Transform* parent = transform() ? transform()->parent() : nullptr;
    return !parent || parent->gameObject()->GetComponentInParent<Canvas>() == nullptr;
}

void Canvas::OnEnable() {
    // A nested canvas stays unregistered: the walk of the canvas above already collects its
    // graphics, and registering it would draw them twice.
    if (registered_ || !isRootCanvas()) {
        return;
    }
    registered_ = true;
    EventSystem::EnsurePlatformInput();
    Enabled().push_back(this);
    Draw2DSources::Add(this);
    // Laid out at once, so the scale factor and conversions are usable before the first draw.
    UpdateLayout();
}

void Canvas::OnDisable() {
    if (!registered_) {
        return;
    }
    registered_ = false;
    auto& canvases = Enabled();
    canvases.erase(std::remove(canvases.begin(), canvases.end(), this), canvases.end());
    Draw2DSources::Remove(this);
}

PooledVector<Canvas*> Canvas::RootCanvasesInDrawOrder() {
    PooledVector<Canvas*> result(Enabled().begin(), Enabled().end());
    // Insertion keeps equal orders as enabled, like a stable sort, without its scratch buffer.
    for (std::size_t i = 1; i < result.size(); ++i) {
        Canvas* canvas = result[i];
        std::size_t j = i;
        // The strict comparison stops at equal orders: A(0), B(1), C(0) become A, C, B.
        for (; j > 0 && canvas->sortingOrder() < result[j - 1]->sortingOrder(); --j) {
            result[j] = result[j - 1];
        }
        result[j] = canvas;
    }
    return result;
}

// Null means overlay, which also covers a camera canvas that has no camera set.
const Camera* Canvas::Draw2DCamera() const {
    return renderMode_ == RenderMode::ScreenSpaceCamera ? worldCamera_ : nullptr;
}

Rect Canvas::PixelRect() const {
    if (const Camera* camera = Draw2DCamera()) {
        return camera->pixelRect();
    }
    return Rect(0.0f, 0.0f, static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
}

void Canvas::UpdateLayout() {
    UpdateLayout(PixelRect());
}

// Taking the rectangle as a parameter lets the drawing lay out for a target of another size than
// the screen.
void Canvas::UpdateLayout(const Rect& pixelRect) {
    pixelRect_ = pixelRect;
    // At least one pixel, so an empty target causes neither a logarithm of zero nor a zero scale.
    const float width = std::max(1.0f, pixelRect.width);
    const float height = std::max(1.0f, pixelRect.height);
    const float logWidth = std::log2(width / std::max(1.0f, referenceResolution_.x));
    const float logHeight = std::log2(height / std::max(1.0f, referenceResolution_.y));
    // Blending logarithms treats doubling and halving as opposites. With a 1080 x 1920 reference,
    // a match of 0.5 and 2160 x 960 pixels, the logs are 1 and -1, their blend is 0 and the factor
    // is 1; averaging 2 and 0.5 directly would give 1.25.
    scaleFactor_ = std::exp2(Mathf::Lerp(logWidth, logHeight, matchWidthOrHeight_));
    if (!gameObject()) {
        return;
    }
    RectTransform* rect = GetComponent<RectTransform>();
    if (!rect) {
        rect = gameObject()->AddComponent<RectTransform>();
    }
    const Vector2 size(width / scaleFactor_, height / scaleFactor_);
    // Anchors that already coincide are left where they are; only a stretched pair is brought to
    // the centre.
    if (rect->anchorMin() != rect->anchorMax()) {
        rect->SetAnchorMin(Vector2(0.5f, 0.5f));
        rect->SetAnchorMax(Vector2(0.5f, 0.5f));
    }
    // Only when it differs: setting it walks every rectangle below to keep their positions.
    if (rect->pivot().x != 0.5f || rect->pivot().y != 0.5f) {
        rect->SetPivot(Vector2(0.5f, 0.5f));
    }
    if (rect->sizeDelta() != size) {
        rect->SetSizeDelta(size);
    }
    // The world pose only serves world-to-rectangle conversions (coins flying to the counter, a
    // marker over a car); drawing and input go through the pixel mapping.
    Transform* t = transform();
    const Transform* parent = t->parent();
    const Vector3 parentScale = parent ? parent->lossyScale() : Vector3::one();
    float worldUnit = 1.0f;
    if (const Camera* camera = Draw2DCamera()) {
        const Transform* eye = camera->transform();
        t->SetPositionAndRotation(eye->position() + eye->forward() * planeDistance_, eye->rotation());
        // World height visible at the plane's distance. A perspective camera with a 60 degree
        // field of view at distance 100 sees 2 * 100 * tan(30°), about 115.5 units; over a canvas
        // 1920 units high, that makes one canvas unit about 0.06 world units.
        const float viewHeight = camera->orthographic()
                                     ? 2.0f * camera->orthographicSize()
                                     : 2.0f * planeDistance_ * std::tan(camera->fieldOfView() * 0.5f * Mathf::Deg2Rad);
        worldUnit = viewHeight / size.y;
    } else {
        t->SetPositionAndRotation(Vector3(pixelRect.center().x, pixelRect.center().y, 0.0f), Quaternion::identity());
        // For an overlay one world unit is one pixel, so world positions can be read as pixel
        // positions.
        worldUnit = scaleFactor_;
    }
    // Divides the parent's scale out so the canvas ends at `worldUnit` in the world: for 0.06
    // below a parent scaled by 2, the local scale is 0.03. The lower limit prevents division by
    // zero.
    const Vector3 scale(worldUnit / std::max(1e-6f, parentScale.x), worldUnit / std::max(1e-6f, parentScale.y),
                        worldUnit / std::max(1e-6f, parentScale.z));
    if (t->localScale() != scale) {
        t->SetLocalScale(scale);
    }
}

// Canvas coordinates start at the centre: on 2160 x 3840 pixels with a factor of 2, (100, 0) lands
// at (1280, 1920).
Vector2 Canvas::CanvasToPixel(const Vector2& canvasPoint) const {
    return pixelRect_.center() + canvasPoint * scaleFactor_;
}

Vector2 Canvas::PixelToCanvas(const Vector2& pixel) const {
    return (pixel - pixelRect_.center()) / scaleFactor_;
}

// Appends to `out` without clearing it, so a caller that reuses the list must empty it first.
void Canvas::CollectGraphics(PooledVector<CanvasGraphic>& out) const {
    if (!gameObject() || !gameObject()->activeInHierarchy()) {
        return;
    }
    WalkState root;
    root.toCanvas = Matrix4x4::identity();
    Walk(*gameObject(), root, out);
}

void Canvas::BuildDrawList2D(int targetWidth, int targetHeight, DrawList2D& out) {
    Rect pixels(0.0f, 0.0f, static_cast<float>(targetWidth), static_cast<float>(targetHeight));
    if (const Camera* camera = Draw2DCamera()) {
        // Scales the normalised viewport by the target's size instead of using the camera's pixel
        // rectangle: a viewport 0.5 wide on an 800 pixel target covers 400.
        const Rect viewport = camera->rect();
        pixels = Rect(viewport.x * targetWidth, viewport.y * targetHeight, viewport.width * targetWidth,
                      viewport.height * targetHeight);
    }
    UpdateLayout(pixels);
    PooledVector<CanvasGraphic> graphics;
    CollectGraphics(graphics);
    for (const CanvasGraphic& g : graphics) {
        const Color tint = g.graphic->stateTint();
        const float alpha = g.alpha;
        // Tested before the mesh is built, so graphics in a fully faded group cost no mesh.
        if (alpha <= 0.0f) {
            continue;
        }
        const Vector3 axisY = g.toCanvas.MultiplyVector(Vector3::up());
        scratch_.Clear();
        // The length of the transformed up vector is the vertical scale gathered below the canvas.
        // A graphic scaled by 1.5 on a canvas with factor 2 is thus built for 3 pixels per unit.
        g.graphic->PopulateMesh(scratch_, scaleFactor_ * axisY.magnitude());
        if (scratch_.indices.empty()) {
            continue;
        }
        const Texture2D* texture = g.graphic->mainTexture();
        const Material* material = g.graphic->material();
        Rect clip;
        if (g.clipped) {
            // Two corners are enough, since the mapping to pixels only scales by a positive factor
            // and shifts.
            const Vector2 min = CanvasToPixel(g.clipRect.min());
            const Vector2 max = CanvasToPixel(g.clipRect.max());
            clip = Rect::MinMaxRect(min.x, min.y, max.x, max.y);
        }
        // Only the last batch may grow. Joining an earlier one would break the drawing order, so
        // textures A, B, A make three batches.
        DrawBatch2D* batch = out.batches.empty() ? nullptr : &out.batches.back();
        if (!batch || batch->texture != texture || batch->material != material || batch->clipped != g.clipped ||
            (g.clipped && !(batch->clipRect == clip))) {
            out.batches.emplace_back();
            batch = &out.batches.back();
            batch->texture = texture;
            batch->material = material;
            batch->clipped = g.clipped;
            batch->clipRect = clip;
        }
        // A mesh numbers its vertices from 0, so its indices are shifted by what the batch already
        // holds: after 8 vertices, index 2 becomes 10.
        const auto base = static_cast<std::uint32_t>(batch->vertices.size());
        for (const UIVertex& v : scratch_.vertices) {
            const Vector3 p = g.toCanvas.MultiplyPoint3x4(Vector3(v.position.x, v.position.y, 0.0f));
            Color c(v.color.r * tint.r, v.color.g * tint.g, v.color.b * tint.b, v.color.a * tint.a * alpha);
            batch->vertices.push_back({CanvasToPixel(Vector2(p.x, p.y)), v.uv, Color32(c)});
        }
        for (std::uint32_t index : scratch_.indices) {
            batch->indices.push_back(base + index);
        }
    }
}

// Climbs to the top of the hierarchy, past any canvas, and one enabled group that isn't
// interactable decides the answer. Disabled groups are ignored, and a null object gives true.
bool CanvasGroup::GroupsAllowInteraction(const GameObject* object) {
    for (const GameObject* o = object; o;
         o = o->transform()->parent() ? o->transform()->parent()->gameObject() : nullptr) {
        std::vector<CanvasGroup*> groups;
        o->GetComponents(groups);
        for (const CanvasGroup* group : groups) {
            if (group->enabled() && !group->interactable()) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace engine

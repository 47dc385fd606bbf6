#pragma once

#include <vector>

#include "engine/math/Matrix4x4.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/memory/BlockPool.h"
#include "engine/render/DrawList2D.h"
#include "engine/scene/Component.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Camera;
class RectTransform;

enum class RenderMode {
    ScreenSpaceOverlay = 0,  // over everything, in screen pixels
    ScreenSpaceCamera = 1,   // drawn by its camera, placed planeDistance in front of it
};

// A graphic as its canvas sees it this frame: where it is and what lies above it.
struct CanvasGraphic {
    Graphic* graphic = nullptr;
    Matrix4x4 toCanvas;  // graphic-local to canvas-local
    float alpha = 1.0f;  // canvas groups' alpha
    bool blocksRaycasts = true;
    bool clipped = false;
    Rect clipRect;  // canvas-local, when clipped
};

// The root of a UI hierarchy, scaled from its reference resolution to the screen: its rectangle is
// the screen divided by the scale factor, so a template laid out for 1080 x 1920 fills any portrait
// screen. It draws its graphics in hierarchy order (later ones on top) and is drawn over its
// camera's picture in sorting order. A canvas below another canvas is part of that one.
class Canvas : public Component, public IDraw2DSource {
public:
    ~Canvas() override;

    RenderMode renderMode() const { return renderMode_; }
    void SetRenderMode(RenderMode mode) { renderMode_ = mode; }
    // Without a camera a camera canvas draws as an overlay, as in an engine.
    Camera* worldCamera() const { return worldCamera_; }
    void SetWorldCamera(Camera* camera) { worldCamera_ = camera; }
    float planeDistance() const { return planeDistance_; }
    void SetPlaneDistance(float distance) { planeDistance_ = distance; }
    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }

    const Vector2& referenceResolution() const { return referenceResolution_; }
    void SetReferenceResolution(const Vector2& value) { referenceResolution_ = value; }
    // 0 matches the width, 1 the height, between blends them (logarithmically).
    float matchWidthOrHeight() const { return matchWidthOrHeight_; }
    void SetMatchWidthOrHeight(float value) { matchWidthOrHeight_ = value; }
    // Target pixels per canvas unit, as of the last layout.
    float scaleFactor() const { return scaleFactor_; }

    bool isRootCanvas() const;
    // The pixel rectangle the canvas covers: its camera's viewport, or the whole screen.
    Rect PixelRect() const;
    // Sizes and places the canvas for its pixel rectangle; the drawing and the input call it.
    void UpdateLayout();
    void UpdateLayout(const Rect& pixelRect);
    // Canvas-local point to target pixels and back, as of the last layout.
    Vector2 CanvasToPixel(const Vector2& canvasPoint) const;
    Vector2 PixelToCanvas(const Vector2& pixel) const;

    // The drawable graphics in drawing order.
    void CollectGraphics(PooledVector<CanvasGraphic>& out) const;

    // Enabled root canvases, in the order they draw (sorting order, then enabling order).
    static PooledVector<Canvas*> RootCanvasesInDrawOrder();

    const Camera* Draw2DCamera() const override;
    int Draw2DSortingOrder() const override { return sortingOrder_; }
    void BuildDrawList2D(int targetWidth, int targetHeight, DrawList2D& out) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    RenderMode renderMode_ = RenderMode::ScreenSpaceCamera;
    Camera* worldCamera_ = nullptr;
    float planeDistance_ = 100.0f;
    int sortingOrder_ = 0;
    Vector2 referenceResolution_{1080.0f, 1920.0f};
    float matchWidthOrHeight_ = 0.5f;
    float scaleFactor_ = 1.0f;
    Rect pixelRect_;
    bool registered_ = false;
    UIMesh scratch_;
};

// Alpha, interactivity and raycast blocking for everything below it. Groups multiply their alpha
// down the hierarchy; a group that does not block raycasts makes its graphics transparent to input;
// a non-interactable group disables the buttons below it.
class CanvasGroup : public Component {
public:
    float alpha() const { return alpha_; }
    void SetAlpha(float value) { alpha_ = value; }
    bool interactable() const { return interactable_; }
    void SetInteractable(bool value) { interactable_ = value; }
    bool blocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool value) { blocksRaycasts_ = value; }

    // False when a group on or above `object` is not interactable.
    static bool GroupsAllowInteraction(const GameObject* object);

private:
    float alpha_ = 1.0f;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
};

// Clips the graphics below it to its rectangle, for drawing and for input.
class RectMask2D : public Component {};

}  // namespace engine

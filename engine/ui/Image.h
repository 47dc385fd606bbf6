#pragma once

#include "engine/math/Vector4.h"
#include "engine/ui/Graphic.h"

namespace engine {

// A picture stretched over its rectangle. Simple draws the whole sprite; Sliced keeps the sprite's
// borders (left, bottom, right, top, in sprite pixels) at their size and stretches the middle, for
// rounded panels of any size; Filled shows the fillAmount share of it from the fill origin.
class Image : public Graphic {
public:
    enum class Type { Simple = 0, Sliced = 1, Filled = 2 };
    enum class FillMethod { Horizontal = 0, Vertical = 1 };

    Texture2D* sprite() const { return sprite_; }
    void SetSprite(Texture2D* sprite) { sprite_ = sprite; }
    Type type() const { return type_; }
    void SetType(Type type) { type_ = type; }
    const Vector4& border() const { return border_; }
    void SetBorder(const Vector4& border) { border_ = border; }
    // Canvas units per sprite pixel for the sliced borders.
    float borderScale() const { return borderScale_; }
    void SetBorderScale(float scale) { borderScale_ = scale; }
    FillMethod fillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod method) { fillMethod_ = method; }
    // 0: from the left (bottom); 1: from the right (top).
    int fillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(int origin) { fillOrigin_ = origin; }
    // Clamped to 0..1.
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);
    // Keeps the sprite's aspect inside the rectangle (Simple only).
    bool preserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool value) { preserveAspect_ = value; }

    const Texture2D* mainTexture() const override { return sprite_; }
    void PopulateMesh(UIMesh& mesh, float pixelsPerUnit) override;

private:
    void SlicedMesh(UIMesh& mesh, const Rect& r) const;

    Texture2D* sprite_ = nullptr;
    Type type_ = Type::Simple;
    Vector4 border_;
    float borderScale_ = 1.0f;
    FillMethod fillMethod_ = FillMethod::Horizontal;
    int fillOrigin_ = 0;
    float fillAmount_ = 1.0f;
    bool preserveAspect_ = false;
};

}  // namespace engine

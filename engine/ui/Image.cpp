/*
 * Turns a picture's settings into quads in the rectangle's local space: up to nine for Sliced,
 * otherwise one that may first be shrunk to the sprite's aspect or cut to the fill amount.
 * PopulateMesh picks the path, and SlicedMesh relies on it having checked that there is a sprite.
 */
#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/assets/Texture2D.h"
#include "engine/math/Mathf.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Image::SetFillAmount(float amount) {
    fillAmount_ = Mathf::Clamp01(amount);
}

void Image::PopulateMesh(UIMesh& mesh, float /*pixelsPerUnit*/) {
    const RectTransform* rect = rectTransform();
    if (!rect) {
        return;
    }
    Rect r = rect->rect();
    // Sliced without a sprite has no size to divide the borders by, so it falls through to the
    // single quad.
    if (type_ == Type::Sliced && sprite_) {
        SlicedMesh(mesh, r);
        return;
    }
    if (preserveAspect_ && sprite_ && type_ == Type::Simple && sprite_->height() > 0 && r.height > 0) {
        const float spriteAspect = static_cast<float>(sprite_->width()) / static_cast<float>(sprite_->height());
        const Vector2 center = r.center();
        // The side that is too long gives way: a 200x100 sprite in a 100x100 rectangle has aspect
        // 2 against 1, so the height drops to 50.
        if (r.width / r.height > spriteAspect) {
            r.width = r.height * spriteAspect;
        } else {
            r.height = r.width / spriteAspect;
        }
        r.SetCenter(center);
    }
    Vector2 min = r.min();
    Vector2 max = r.max();
    Vector2 uvMin = Vector2::zero();
    Vector2 uvMax = Vector2::one();
    if (type_ == Type::Filled) {
        if (fillAmount_ <= 0.0f) {
            return;
        }
        const int axis = fillMethod_ == FillMethod::Horizontal ? 0 : 1;
        auto& lo = axis == 0 ? min.x : min.y;
        auto& hi = axis == 0 ? max.x : max.y;
        auto& uvLo = axis == 0 ? uvMin.x : uvMin.y;
        auto& uvHi = axis == 0 ? uvMax.x : uvMax.y;
        // Position and uv are cut by the same share, so the picture is cropped, not squeezed. At
        // 0.25 of a span 0 to 200, origin 0 keeps 0 to 50 with uv 0 to 0.25; another origin keeps
        // 150 to 200 with uv 0.75 to 1.
        if (fillOrigin_ == 0) {
            hi = lo + (hi - lo) * fillAmount_;
            uvHi = fillAmount_;
        } else {
            lo = hi - (hi - lo) * fillAmount_;
            uvLo = 1.0f - fillAmount_;
        }
    }
    mesh.AddQuad(min, max, uvMin, uvMax, color());
}

void Image::SlicedMesh(UIMesh& mesh, const Rect& r) const {
    const float w = static_cast<float>(sprite_->width());
    const float h = static_cast<float>(sprite_->height());
    // Borders shrink together when the rectangle is smaller than both of them.
    float left = border_.x * borderScale_, bottom = border_.y * borderScale_;
    float right = border_.z * borderScale_, top = border_.w * borderScale_;
    if (left + right > r.width && left + right > 0) {
        const float k = r.width / (left + right);
        left *= k;
        right *= k;
    }
    if (bottom + top > r.height && bottom + top > 0) {
        const float k = r.height / (bottom + top);
        bottom *= k;
        top *= k;
    }
    const float xs[4] = {r.xMin(), r.xMin() + left, r.xMax() - right, r.xMax()};
    const float ys[4] = {r.yMin(), r.yMin() + bottom, r.yMax() - top, r.yMax()};
    // The uvs use the unscaled border, so a shrunken or scaled corner still shows the whole corner
    // of the sprite.
    const float us[4] = {0.0f, border_.x / w, 1.0f - border_.z / w, 1.0f};
    const float vs[4] = {0.0f, border_.y / h, 1.0f - border_.w / h, 1.0f};
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 3; ++x) {
            // A zero border, or a middle used up by shrunken borders, leaves an empty cell.
            if (xs[x + 1] <= xs[x] || ys[y + 1] <= ys[y]) {
                continue;
            }
            mesh.AddQuad(Vector2(xs[x], ys[y]), Vector2(xs[x + 1], ys[y + 1]), Vector2(us[x], vs[y]),
                         Vector2(us[x + 1], vs[y + 1]), color());
        }
    }
}

}  // namespace engine

#include "game/effects/RippleKernels.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/render/ComputeShader.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "game/effects/WaterRippleData.h"

namespace game {
namespace {

// Below this strength a ripple no longer shows.
constexpr float kVisibleStrength = 0.01f;
// Share of the push a ring drifts with, and how much a harder push widens it.
constexpr float kDriftShare = 0.15f;
constexpr float kSpreadPerForce = 0.05f;
constexpr int kMaxRipplesPerGroup = 256;
// A texel no ring reaches: level water, no foam.
constexpr std::uint8_t kCalm[4] = {128, 128, 0, 255};

struct Ids {
    int buffer = engine::Shader::PropertyToID("rippleDataBuffer");
    int bufferSize = engine::Shader::PropertyToID("bufferSize");
    int deltaTime = engine::Shader::PropertyToID("deltaTime");
    int thicknessIncreaseSpeed = engine::Shader::PropertyToID("thicknessIncreaseSpeed");
    int texture = engine::Shader::PropertyToID("rippleTexture");
    int textureSize = engine::Shader::PropertyToID("textureSize");
    int uvToWorld = engine::Shader::PropertyToID("uvToWorldMatrix");
    int minSeparateSpeed = engine::Shader::PropertyToID("minSeparateSpeed");
};

// Made at start-up, not at a race's first step.
const Ids kIds;

const Ids& Names() {
    return kIds;
}

void UpdateRipples(const engine::ComputeShader& shader, const engine::ThreadGroup& group) {
    const Ids& ids = Names();
    engine::ComputeBuffer* buffer = shader.GetBuffer(0, ids.buffer);
    if (!buffer || !buffer->IsValid()) {
        return;
    }
    const int count = std::min(shader.GetInt(ids.bufferSize), buffer->count());
    const float dt = shader.GetFloat(ids.deltaTime);
    const float thicken = shader.GetFloat(ids.thicknessIncreaseSpeed);
    RippleData* ripples = buffer->As<RippleData>();
    group.ForEachThread([&](int i, int, int) {
        if (i >= count || ripples[i].strength <= 0.0f) {
            return;
        }
        RippleData& r = ripples[i];
        r.elapseSeconds += dt;
        r.strength = std::max(0.0f, r.strength - r.fadeSpeed * dt);
        r.thickness += thicken * dt * std::exp(-r.thicknessAttenuation * r.elapseSeconds);
        const float drift = r.forceMagnitude * kDriftShare * dt;
        r.originX += r.forceDirectionX * drift;
        r.originZ += r.forceDirectionZ * drift;
        r.forceMagnitude *= std::max(0.0f, 1.0f - r.forceAttenuation * dt);
    });
}

// The ripples whose ring reaches the group's world rectangle.
int RipplesOverGroup(const RippleData* ripples, int count, float minSpeed, float x0, float x1, float z0, float z1,
                     std::array<int, kMaxRipplesPerGroup>& out) {
    int n = 0;
    for (int i = 0; i < count && n < kMaxRipplesPerGroup; ++i) {
        const RippleData& r = ripples[i];
        if (r.strength <= kVisibleStrength) {
            continue;
        }
        const float reach = RippleKernels::Radius(r.elapseSeconds, r.forceMagnitude, minSpeed) + r.thickness;
        if (r.originX + reach >= x0 && r.originX - reach <= x1 && r.originZ + reach >= z0 && r.originZ - reach <= z1) {
            out[static_cast<std::size_t>(n++)] = i;
        }
    }
    return n;
}

// 0..255 of a value in 0..1 (rounded; the argument is clamped).
std::uint8_t Unit(float v) {
    // Twice the value truncated, plus one, halved: the nearest integer for values of zero or more.
    const int doubled = static_cast<int>(std::clamp(v, 0.0f, 1.0f) * 510.0f);
    return static_cast<std::uint8_t>((doubled + 1) / 2);
}

// What a group of texels sums before it is written: slopes along X and Z and the foam.
struct GroupSums {
    static constexpr int kMaxTexels = 32 * 16;
    static constexpr int kMaxRows = 64;
    struct Texel {
        float slopeX, slopeZ, foam;
    };
    std::array<Texel, kMaxTexels> texels;
    std::array<bool, kMaxRows> rowTouched;  // rows no ring reached keep the calm value
};

// A ring as the draw kernel sums it: a smooth crest h(s) = (1 - s^2)^2 across its band, where
// s = (d^2 - R^2) / (2 R w) runs from -1 to 1 (for a band thin against its radius that is (d - R) / w:
// the distance from the ring's middle in half-thicknesses, and no square root or division is needed
// per texel). The surface's slope is the crest's gradient, the foam follows the crest.
struct Ring {
    float originX, originZ;
    float radius2;  // R^2
    float scale;    // 1 / (2 R w)
    float inner2;   // the band's squared bounds
    float outer2;
    float strength;

    Ring(const RippleData& r, float minSpeed) : originX(r.originX), originZ(r.originZ), strength(r.strength) {
        const float thickness = std::max(r.thickness, 0.01f);
        // A young ring is no thinner than its own radius allows: the crest stays a disc around the origin.
        const float radius = std::max(RippleKernels::Radius(r.elapseSeconds, r.forceMagnitude, minSpeed), thickness);
        radius2 = radius * radius;
        scale = 1.0f / (2.0f * radius * thickness);
        inner2 = std::max(0.0f, radius2 - 1.0f / scale);
        outer2 = radius2 + 1.0f / scale;
    }

    void AddTexel(float dx, float dz, float d2, std::size_t i, GroupSums& sums) const {
        const float s = (d2 - radius2) * scale;
        const float across = 1.0f - s * s;
        // dh/ds = -4 s (1 - s^2), ds/dx = 2 dx * scale; a quarter of it reads as a gentle slope.
        const float slope = -2.0f * s * across * scale * strength;
        GroupSums::Texel& texel = sums.texels[i];
        texel.slopeX += dx * slope;
        texel.slopeZ += dz * slope;
        texel.foam += across * across * strength * 0.6f;
    }
};

// Adds one ring to the group's sums, walking each texel row only over the columns of the ring's band.
void AddRing(const RippleData& data, float minSpeed, const engine::Vector3& a, float du, float dv, int sizeX, int sizeY,
             GroupSums& sums) {
    const Ring ring(data, minSpeed);
    const float outer = std::sqrt(ring.outer2);
    // Texel column of a world X (du and dv are positive: no rotation, a positive area).
    const float invDu = 1.0f / du;
    auto column = [&](float x) { return static_cast<int>(std::floor((x - a.x) * invDu)); };
    const int y0 = std::max(0, static_cast<int>(std::floor((ring.originZ - outer - a.z) / dv)));
    const int y1 = std::min(sizeY - 1, static_cast<int>(std::floor((ring.originZ + outer - a.z) / dv)));
    for (int y = y0; y <= y1; ++y) {
        const float dz = a.z + (static_cast<float>(y) + 0.5f) * dv - ring.originZ;
        const float outerRest = ring.outer2 - dz * dz;
        if (outerRest <= 0.0f) {
            continue;
        }
        const float outerHalf = std::sqrt(outerRest);
        const float innerRest = ring.inner2 - dz * dz;
        const float innerHalf = innerRest > 0.0f ? std::sqrt(innerRest) : -1.0f;
        // Left of the inner disc, then right of it (one span when the row misses the disc).
        const bool split = innerHalf >= 0.0f;
        const int spans[2][2] = {
            {column(ring.originX - outerHalf), column(ring.originX + (split ? -innerHalf : outerHalf))},
            {split ? column(ring.originX + innerHalf) : 1, split ? column(ring.originX + outerHalf) : 0}};
        const std::size_t rowStart = static_cast<std::size_t>(y) * static_cast<std::size_t>(sizeX);
        if (!sums.rowTouched[static_cast<std::size_t>(y)]) {
            std::fill_n(sums.texels.begin() + static_cast<std::ptrdiff_t>(rowStart), sizeX, GroupSums::Texel{});
            sums.rowTouched[static_cast<std::size_t>(y)] = true;
        }
        for (const auto& span : spans) {
            for (int x = std::max(0, span[0]); x <= std::min(sizeX - 1, span[1]); ++x) {
                const float dx = a.x + (static_cast<float>(x) + 0.5f) * du - ring.originX;
                const float d2 = dx * dx + dz * dz;
                if (d2 < ring.outer2 && d2 > ring.inner2) {
                    ring.AddTexel(dx, dz, d2, rowStart + static_cast<std::size_t>(x), sums);
                }
            }
        }
    }
}

void DrawRipples(const engine::ComputeShader& shader, const engine::ThreadGroup& group) {
    const Ids& ids = Names();
    engine::ComputeBuffer* buffer = shader.GetBuffer(0, ids.buffer);
    engine::RenderTexture* texture = shader.GetTexture(0, ids.texture);
    if (!buffer || !buffer->IsValid() || !texture || !texture->enableRandomWrite() ||
        group.sizeX * group.sizeY > GroupSums::kMaxTexels || group.sizeY > GroupSums::kMaxRows) {
        return;
    }
    const int width = texture->width(), height = texture->height();
    const engine::Matrix4x4 uvToWorld = shader.GetMatrix(ids.uvToWorld);
    const float minSpeed = shader.GetFloat(ids.minSeparateSpeed);
    const int count = std::min(shader.GetInt(ids.bufferSize), buffer->count());
    const RippleData* ripples = buffer->As<RippleData>();
    // The group's texels span this world rectangle (the matrix has no rotation).
    const int gx0 = group.x * group.sizeX, gy0 = group.y * group.sizeY;
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    const engine::Vector3 a =
        uvToWorld.MultiplyPoint3x4({static_cast<float>(gx0) / w, 0.0f, static_cast<float>(gy0) / h});
    const engine::Vector3 b = uvToWorld.MultiplyPoint3x4(
        {static_cast<float>(gx0 + group.sizeX) / w, 0.0f, static_cast<float>(gy0 + group.sizeY) / h});
    std::array<int, kMaxRipplesPerGroup> near{};
    const int nearCount = RipplesOverGroup(ripples, count, minSpeed, std::min(a.x, b.x), std::max(a.x, b.x),
                                           std::min(a.z, b.z), std::max(a.z, b.z), near);
    const float du = (b.x - a.x) / static_cast<float>(group.sizeX);
    const float dv = (b.z - a.z) / static_cast<float>(group.sizeY);
    GroupSums sums;
    const bool calm = nearCount == 0 || du <= 0.0f || dv <= 0.0f;
    // Only the rows a ring reaches are cleared and summed.
    sums.rowTouched.fill(false);
    if (!calm) {
        for (int k = 0; k < nearCount; ++k) {
            AddRing(ripples[near[static_cast<std::size_t>(k)]], minSpeed, a, du, dv, group.sizeX, group.sizeY, sums);
        }
    }
    std::uint8_t* texels = texture->randomWriteTexels().data();
    const int columns = std::min(group.sizeX, width - gx0);
    for (int y = 0; y < group.sizeY && gy0 + y < height; ++y) {
        std::uint8_t* row = texels + (static_cast<std::size_t>(gy0 + y) * width + gx0) * 4;
        if (!sums.rowTouched[static_cast<std::size_t>(y)]) {
            for (int x = 0; x < columns; ++x) {
                std::memcpy(row + static_cast<std::size_t>(x) * 4, kCalm, 4);
            }
            continue;
        }
        const GroupSums::Texel* sum = &sums.texels[static_cast<std::size_t>(y * group.sizeX)];
        for (int x = 0; x < columns; ++x) {
            std::uint8_t* texel = row + static_cast<std::size_t>(x) * 4;
            texel[0] = Unit(sum[x].slopeX * 0.5f + 0.5f);
            texel[1] = Unit(sum[x].slopeZ * 0.5f + 0.5f);
            texel[2] = Unit(sum[x].foam);
            texel[3] = 255;
        }
    }
}

}  // namespace

float RippleKernels::Radius(float elapseSeconds, float forceMagnitude, float minSeparateSpeed) {
    return elapseSeconds * minSeparateSpeed * (1.0f + kSpreadPerForce * forceMagnitude);
}

void RippleKernels::Register() {
    engine::ComputeKernel update;
    update.name = "RippleUpdate";
    update.threadsX = 512;
    update.nanosecondsPerThread = 10.0;
    update.run = &UpdateRipples;
    engine::ComputeShader::Register(UpdateProgram, {update});

    engine::ComputeKernel draw;
    draw.name = DrawKernel;
    draw.threadsX = 32;
    draw.threadsY = 16;
    // Most texels see no ring and are a store: the whole texture costs a fraction of a millisecond,
    // which stays on the calling thread (waking and spinning workers would cost a phone more).
    draw.nanosecondsPerThread = 1.0;
    draw.run = &DrawRipples;
    engine::ComputeShader::Register(TextureWriteProgram, {draw});
}

}  // namespace game

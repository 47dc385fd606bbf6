#include "game/effects/RippleKernels.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "engine/render/ComputeShader.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "game/effects/WaterRippleData.h"

namespace game {
namespace {

constexpr float kPi = 3.14159265f;
// Below this strength a ripple no longer shows.
constexpr float kVisibleStrength = 0.01f;
// Share of the push a ring drifts with, and how much a harder push widens it.
constexpr float kDriftShare = 0.15f;
constexpr float kSpreadPerForce = 0.05f;
constexpr int kMaxRipplesPerGroup = 256;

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

const Ids& Names() {
    static const Ids ids;
    return ids;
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
    return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// What a group of texels sums before it is written: slopes along X and Z and the foam.
struct GroupSums {
    static constexpr int kMaxTexels = 32 * 16;
    std::array<float, kMaxTexels> slopeX{}, slopeZ{}, foam{};
};

// Adds one ring to the group's sums: only the texels of its bounding box are visited, and only those
// inside the ring's band do the trigonometry.
void AddRing(const RippleData& r, float minSpeed, const engine::Vector3& a, float du, float dv, int sizeX, int sizeY,
             GroupSums& sums) {
    const float radius = RippleKernels::Radius(r.elapseSeconds, r.forceMagnitude, minSpeed);
    const float thickness = std::max(r.thickness, 0.01f);
    const float outer = radius + thickness, inner = std::max(0.0f, radius - thickness);
    const float outer2 = outer * outer, inner2 = inner * inner;
    // The texel columns and rows the ring's box covers (du and dv are positive: no rotation, positive area).
    const int x0 = std::max(0, static_cast<int>(std::floor((r.originX - outer - a.x) / du)));
    const int x1 = std::min(sizeX - 1, static_cast<int>(std::floor((r.originX + outer - a.x) / du)));
    const int y0 = std::max(0, static_cast<int>(std::floor((r.originZ - outer - a.z) / dv)));
    const int y1 = std::min(sizeY - 1, static_cast<int>(std::floor((r.originZ + outer - a.z) / dv)));
    const float invThickness = 1.0f / thickness;
    for (int y = y0; y <= y1; ++y) {
        const float dz = a.z + (static_cast<float>(y) + 0.5f) * dv - r.originZ;
        for (int x = x0; x <= x1; ++x) {
            const float dx = a.x + (static_cast<float>(x) + 0.5f) * du - r.originX;
            const float d2 = dx * dx + dz * dz;
            if (d2 >= outer2 || d2 <= inner2) {
                continue;
            }
            const float distance = std::sqrt(d2);
            const float t = (distance - radius) * invThickness;
            const float envelope = r.strength * (1.0f - std::abs(t));
            const float slope = envelope * std::cos(t * kPi) / std::max(distance, 1e-4f);
            const int i = y * sizeX + x;
            sums.slopeX[static_cast<std::size_t>(i)] += dx * slope;
            sums.slopeZ[static_cast<std::size_t>(i)] += dz * slope;
            sums.foam[static_cast<std::size_t>(i)] += envelope * envelope * 0.6f;
        }
    }
}

void DrawRipples(const engine::ComputeShader& shader, const engine::ThreadGroup& group) {
    const Ids& ids = Names();
    engine::ComputeBuffer* buffer = shader.GetBuffer(0, ids.buffer);
    engine::RenderTexture* texture = shader.GetTexture(0, ids.texture);
    if (!buffer || !buffer->IsValid() || !texture || !texture->enableRandomWrite() ||
        group.sizeX * group.sizeY > GroupSums::kMaxTexels) {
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
    static thread_local GroupSums sums;
    const bool calm = nearCount == 0 || du <= 0.0f || dv <= 0.0f;
    if (!calm) {
        sums.slopeX.fill(0.0f);
        sums.slopeZ.fill(0.0f);
        sums.foam.fill(0.0f);
        for (int k = 0; k < nearCount; ++k) {
            AddRing(ripples[near[static_cast<std::size_t>(k)]], minSpeed, a, du, dv, group.sizeX, group.sizeY, sums);
        }
    }
    std::uint8_t* texels = texture->randomWriteTexels().data();
    for (int y = 0; y < group.sizeY && gy0 + y < height; ++y) {
        std::uint8_t* row = texels + (static_cast<std::size_t>(gy0 + y) * width + gx0) * 4;
        for (int x = 0; x < group.sizeX && gx0 + x < width; ++x) {
            std::uint8_t* texel = row + static_cast<std::size_t>(x) * 4;
            if (calm) {
                texel[0] = 128;
                texel[1] = 128;
                texel[2] = 0;
            } else {
                const auto i = static_cast<std::size_t>(y * group.sizeX + x);
                texel[0] = Unit(sums.slopeX[i] * 0.5f + 0.5f);
                texel[1] = Unit(sums.slopeZ[i] * 0.5f + 0.5f);
                texel[2] = Unit(sums.foam[i]);
            }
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

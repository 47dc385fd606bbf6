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

std::uint8_t Signed(float v) {
    return static_cast<std::uint8_t>(std::lround((std::clamp(v, -1.0f, 1.0f) * 0.5f + 0.5f) * 255.0f));
}

void DrawRipples(const engine::ComputeShader& shader, const engine::ThreadGroup& group) {
    const Ids& ids = Names();
    engine::ComputeBuffer* buffer = shader.GetBuffer(0, ids.buffer);
    engine::RenderTexture* texture = shader.GetTexture(0, ids.texture);
    if (!buffer || !buffer->IsValid() || !texture || !texture->enableRandomWrite()) {
        return;
    }
    const int width = texture->width(), height = texture->height();
    const engine::Matrix4x4 uvToWorld = shader.GetMatrix(ids.uvToWorld);
    const float minSpeed = shader.GetFloat(ids.minSeparateSpeed);
    const int count = std::min(shader.GetInt(ids.bufferSize), buffer->count());
    const RippleData* ripples = buffer->As<RippleData>();
    // The group's texels span this world rectangle (the matrix has no rotation).
    const int gx0 = group.x * group.sizeX, gy0 = group.y * group.sizeY;
    const engine::Vector3 a = uvToWorld.MultiplyPoint({static_cast<float>(gx0) / static_cast<float>(width), 0.0f,
                                                       static_cast<float>(gy0) / static_cast<float>(height)});
    const engine::Vector3 b =
        uvToWorld.MultiplyPoint({static_cast<float>(gx0 + group.sizeX) / static_cast<float>(width), 0.0f,
                                 static_cast<float>(gy0 + group.sizeY) / static_cast<float>(height)});
    std::array<int, kMaxRipplesPerGroup> near{};
    const int nearCount = RipplesOverGroup(ripples, count, minSpeed, std::min(a.x, b.x), std::max(a.x, b.x),
                                           std::min(a.z, b.z), std::max(a.z, b.z), near);
    std::uint8_t* texels = texture->randomWriteTexels().data();
    const float du = (b.x - a.x) / static_cast<float>(group.sizeX);
    const float dv = (b.z - a.z) / static_cast<float>(group.sizeY);
    group.ForEachThread([&](int x, int y, int) {
        if (x >= width || y >= height) {
            return;
        }
        const float wx = a.x + (static_cast<float>(x - gx0) + 0.5f) * du;
        const float wz = a.z + (static_cast<float>(y - gy0) + 0.5f) * dv;
        float slopeX = 0.0f, slopeZ = 0.0f, foam = 0.0f;
        for (int k = 0; k < nearCount; ++k) {
            const RippleData& r = ripples[near[static_cast<std::size_t>(k)]];
            const float dx = wx - r.originX, dz = wz - r.originZ;
            const float distance = std::sqrt(dx * dx + dz * dz);
            const float t = (distance - RippleKernels::Radius(r.elapseSeconds, r.forceMagnitude, minSpeed)) /
                            std::max(r.thickness, 0.01f);
            if (t <= -1.0f || t >= 1.0f) {
                continue;
            }
            const float envelope = r.strength * (1.0f - std::abs(t));
            const float slope = envelope * std::cos(t * kPi);
            const float inv = distance > 1e-4f ? 1.0f / distance : 0.0f;
            slopeX += dx * inv * slope;
            slopeZ += dz * inv * slope;
            foam += envelope * envelope * 0.6f;
        }
        std::uint8_t* texel = texels + (static_cast<std::size_t>(y) * width + x) * 4;
        texel[0] = Signed(slopeX);
        texel[1] = Signed(slopeZ);
        texel[2] = static_cast<std::uint8_t>(std::lround(std::clamp(foam, 0.0f, 1.0f) * 255.0f));
        texel[3] = 255;
    });
}

}  // namespace

float RippleKernels::Radius(float elapseSeconds, float forceMagnitude, float minSeparateSpeed) {
    return elapseSeconds * minSeparateSpeed * (1.0f + kSpreadPerForce * forceMagnitude);
}

void RippleKernels::Register() {
    engine::ComputeKernel update;
    update.name = "RippleUpdate";
    update.threadsX = 512;
    update.nanosecondsPerThread = 5.0;
    update.run = &UpdateRipples;
    engine::ComputeShader::Register(UpdateProgram, {update});

    engine::ComputeKernel draw;
    draw.name = DrawKernel;
    draw.threadsX = 32;
    draw.threadsY = 16;
    // Most texels see no ring: a compare per nearby ripple and a store.
    draw.nanosecondsPerThread = 4.0;
    draw.run = &DrawRipples;
    engine::ComputeShader::Register(TextureWriteProgram, {draw});
}

}  // namespace game

/*
 * Holds the current render device and implements the one used when no other is installed. That
 * device records draws and blits as names and instance ids, and carries out clears, copies and
 * read-backs on the render textures' CPU pixels. SetTarget picks the texture that later Clear and
 * Draw calls refer to, and BeginFrame forgets it and starts new logs.
 */
#include "engine/render/NullRenderDevice.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GlobalState.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTexture.h"

namespace engine {
namespace {

// Created with a null device on first use, so Current has a device to return before SetCurrent is
// ever called.
std::unique_ptr<RenderDevice>& Installed() {
    static std::unique_ptr<RenderDevice> device = std::make_unique<NullRenderDevice>();
    return device;
}

}  // namespace

RenderDevice& RenderDevice::Current() {
    return *Installed();
}

void RenderDevice::SetCurrent(std::unique_ptr<RenderDevice> device) {
    // Passing nullptr goes back to a fresh null device. The CPU pixel switch is set afterwards
    // because it depends on the device now installed.
    Installed() = device ? std::move(device) : std::make_unique<NullRenderDevice>();
    RenderTexture::SetCpuPixels(Installed()->isNull());
}

NullRenderDevice::NullRenderDevice() {
    capabilities_.supportsComputeShaders = true;
    capabilities_.maxComputeWorkGroupSize = kCpuComputeWorkGroupSize;
    capabilities_.supportsRandomWriteRGBA8 = true;
}

void NullRenderDevice::BeginFrame(int, int) {
    // The finished frame's draws move to lastDraws_, while blits_ is simply emptied and so covers
    // only the calls since this point.
    lastDraws_ = std::move(draws_);
    draws_.clear();
    blits_.clear();
    target_ = nullptr;
}

void NullRenderDevice::SetTarget(RenderTexture* target, const Rect&, float) {
    target_ = target;
}

void NullRenderDevice::Clear(bool clearDepth, bool clearColor, const Color& color) {
    if (target_ && RenderTexture::Find(target_->GetInstanceID()) == target_) {
        target_->Clear(clearDepth, clearColor, color);
    }
}

void NullRenderDevice::ClearTexture(RenderTexture& texture, bool clearDepth, bool clearColor, const Color& color,
                                    float depth) {
    texture.Clear(clearDepth, clearColor, color, depth);
}

void NullRenderDevice::Draw(const DrawItem& item) {
    draws_.push_back({item.mesh->name(), item.material->name(), item.count, target_ ? target_->GetInstanceID() : 0});
}

void NullRenderDevice::Blit(const RenderTexture* source, RenderTexture* destination, const Material*) {
    if (!source) {
        return;
    }
    // Logged before the checks below, so a copy to the screen (id 0) or one that moves no pixels
    // still shows up.
    blits_.emplace_back(source->GetInstanceID(), destination ? destination->GetInstanceID() : 0);
    if (!destination || !source->IsCreated() || !RenderTexture::cpuPixels()) {
        return;
    }
    destination->Create();
    // Equal sizes can take the colour buffer whole. A random-write source keeps its texels
    // elsewhere, so it is read through GetPixel even at equal size.
    if (source->width() == destination->width() && source->height() == destination->height() &&
        !source->enableRandomWrite()) {
        destination->SetPixels(source->colorBuffer());
        return;
    }
    // Nearest-texel stretch, as a point-filtered copy.
    std::vector<Color> pixels(static_cast<std::size_t>(destination->width()) * destination->height());
    for (int y = 0; y < destination->height(); ++y) {
        // Integer scaling picks the source row: stretching 2 rows to 4 reads rows 0, 0, 1, 1.
        const int sy = std::min(source->height() - 1, y * source->height() / destination->height());
        for (int x = 0; x < destination->width(); ++x) {
            const int sx = std::min(source->width() - 1, x * source->width() / destination->width());
            pixels[static_cast<std::size_t>(y) * destination->width() + x] = source->GetPixel(sx, sy);
        }
    }
    destination->SetPixels(std::move(pixels));
}

bool NullRenderDevice::ReadTexturePixels(const RenderTexture& texture, std::vector<std::uint8_t>& rgba) {
    // Random-write texels are already bytes, four per texel, so whole rows are copied. The row
    // order is turned over: with a height of 4, output row 0 is texture row 3.
    if (texture.enableRandomWrite() && texture.IsCreated()) {
        const std::size_t row = static_cast<std::size_t>(texture.width()) * 4;
        const auto& texels = texture.randomWriteTexels();
        rgba.resize(texels.size());
        for (int y = 0; y < texture.height(); ++y) {
            std::copy_n(texels.begin() + static_cast<std::ptrdiff_t>(row * (texture.height() - 1 - y)), row,
                        rgba.begin() + static_cast<std::ptrdiff_t>(row * y));
        }
        return true;
    }
    // Without pixels to read, the call fails and leaves `rgba` untouched.
    if (!texture.IsCreated() || texture.colorBuffer().empty()) {
        return false;
    }
    rgba.resize(static_cast<std::size_t>(texture.width()) * texture.height() * 4);
    for (int y = 0; y < texture.height(); ++y) {
        for (int x = 0; x < texture.width(); ++x) {
            const Color c = texture.GetPixel(x, texture.height() - 1 - y);
            const std::size_t i = (static_cast<std::size_t>(y) * texture.width() + x) * 4;
            // Channels outside 0 to 1 are clamped before scaling, so the value fits a byte; 0.5
            // becomes 127.5 and rounds to 128.
            rgba[i] = static_cast<std::uint8_t>(std::lround(std::clamp(c.r, 0.0f, 1.0f) * 255.0f));
            rgba[i + 1] = static_cast<std::uint8_t>(std::lround(std::clamp(c.g, 0.0f, 1.0f) * 255.0f));
            rgba[i + 2] = static_cast<std::uint8_t>(std::lround(std::clamp(c.b, 0.0f, 1.0f) * 255.0f));
            rgba[i + 3] = static_cast<std::uint8_t>(std::lround(std::clamp(c.a, 0.0f, 1.0f) * 255.0f));
        }
    }
    return true;
}

}  // namespace engine

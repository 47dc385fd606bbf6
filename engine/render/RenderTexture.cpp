/*
 * Keeps render textures in a registry that owns them by instance id, and stores their pixels on
 * the CPU. New registers a texture and returns a raw pointer, valid until Destroy or Reset.
 * Storage is allocated lazily by Create, which the clearing and writing methods call first. It
 * takes one of three forms: bytes for random-write textures, float colours plus optional depth for
 * ordinary ones, or nothing when CPU pixels are off. Temporaries stay registered after release and
 * wait in a list of ids for reuse.
 */
#include "engine/render/RenderTexture.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <stdexcept>

#include "engine/core/GlobalState.h"

namespace engine {
namespace {

struct Registry {
    std::map<int, std::unique_ptr<RenderTexture>> live;  // by instance id
    int nextId = 1;
    RenderTexture* active = nullptr;
    // Ids rather than pointers, so an entry whose texture was destroyed in the meantime is found
    // missing instead of dangling.
    std::vector<int> freeTemporaries;  // released temporaries, oldest first
    bool cpuPixels = true;
};

Registry& State() {
    static Registry registry;
    return registry;
}

// Clamps first so out-of-range values cannot wrap, then rounds: 0.5 gives 127.5, stored as 128.
std::uint8_t ToByte(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

GlobalResetRegistrar resetTextures(ResetOrder::Engine, [] { RenderTexture::Reset(); });

}  // namespace

// Sizes are raised to at least 1, so a 0 by 0 request becomes one pixel and the pixel buffers are
// never zero-sized by accident.
RenderTexture::RenderTexture(int width, int height, int depthBits, int instanceId)
    : width_(std::max(1, width)),
      height_(std::max(1, height)),
      depthBits_(std::max(0, depthBits)),
      instanceId_(instanceId) {}

// Clears the active pointer here so that every way of destroying a texture leaves it valid or
// null.
RenderTexture::~RenderTexture() {
    if (State().active == this) {
        State().active = nullptr;
    }
}

RenderTexture* RenderTexture::New(int width, int height, int depthBits) {
    Registry& r = State();
    const int id = r.nextId++;
    auto texture = std::unique_ptr<RenderTexture>(new RenderTexture(width, height, depthBits, id));
    RenderTexture* raw = texture.get();
    r.live.emplace(id, std::move(texture));
    return raw;
}

RenderTexture* RenderTexture::New(int width, int height, int depthBits, RenderTextureFormat format,
                                  RenderTextureReadWrite readWrite) {
    RenderTexture* texture = New(width, height, depthBits);
    texture->format_ = format;
    texture->readWrite_ = readWrite;
    return texture;
}

void RenderTexture::SetEnableRandomWrite(bool enabled) {
    if (enabled == randomWrite_) {
        return;
    }
    // The two modes use different storage, so the old contents are dropped and the next Create
    // allocates for the new mode. Setting the same value again keeps the pixels.
    Release();
    randomWrite_ = enabled;
}

// Allocates on demand only in random-write mode; otherwise the returned vector is empty.
std::vector<std::uint8_t>& RenderTexture::randomWriteTexels() {
    if (randomWrite_) {
        Create();
    }
    return texels_;
}

void RenderTexture::Destroy(RenderTexture* texture) {
    if (!texture) {
        return;
    }
    Registry& r = State();
    auto it = r.live.find(texture->instanceId_);
    // Erasing the entry deletes the texture, since the map is its owner.
    if (it != r.live.end() && it->second.get() == texture) {
        r.live.erase(it);
    }
}

RenderTexture* RenderTexture::Find(int instanceId) {
    auto it = State().live.find(instanceId);
    return it == State().live.end() ? nullptr : it->second.get();
}

int RenderTexture::liveCount() {
    return static_cast<int>(State().live.size());
}

RenderTexture* RenderTexture::active() {
    return State().active;
}
void RenderTexture::SetActive(RenderTexture* texture) {
    State().active = texture;
}

// Does nothing on a texture already created, so callers may call it freely. Random write is tested
// first, so those textures get bytes even with CPU pixels off, and they get no depth buffer.
bool RenderTexture::Create() {
    if (!created_ && randomWrite_) {
        // Four bytes per pixel: a 2 by 3 texture takes 24 bytes, all zero.
        texels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4, 0);
        created_ = true;
        // Each write made in this file to the byte storage raises the version, so a holder of a
        // copy can tell that it is stale.
        ++texelVersion_;
    } else if (!created_ && !State().cpuPixels) {
        created_ = true;
    } else if (!created_) {
        const std::size_t pixels = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
        color_.assign(pixels, Color::clear());
        // Without depth bits the buffer stays empty, which GetDepth reports as an error.
        depth_.assign(depthBits_ > 0 ? pixels : 0, 1.0f);
        created_ = true;
    }
    return created_;
}

void RenderTexture::Release() {
    color_ = {};
    depth_ = {};
    texels_ = {};
    created_ = false;
}

void RenderTexture::Clear(bool clearDepth, bool clearColor, const Color& color, float depthValue) {
    Create();
    if (clearColor) {
        // Buffers that the current mode does not use are empty, so these fills pass over them.
        std::fill(color_.begin(), color_.end(), color);
        if (randomWrite_) {
            const std::uint8_t rgba[4] = {ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
            for (std::size_t i = 0; i < texels_.size(); ++i) {
                texels_[i] = rgba[i % 4];
            }
            ++texelVersion_;
        }
    }
    if (clearDepth) {
        std::fill(depth_.begin(), depth_.end(), depthValue);
    }
}

void RenderTexture::SetPixels(std::vector<Color> pixels) {
    // Checked before Create, so a wrong count throws without allocating or changing anything.
    if (pixels.size() != static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_)) {
        throw std::invalid_argument("RenderTexture::SetPixels: wrong pixel count");
    }
    Create();
    if (randomWrite_) {
        for (std::size_t i = 0; i < pixels.size(); ++i) {
            texels_[i * 4] = ToByte(pixels[i].r);
            texels_[i * 4 + 1] = ToByte(pixels[i].g);
            texels_[i * 4 + 2] = ToByte(pixels[i].b);
            texels_[i * 4 + 3] = ToByte(pixels[i].a);
        }
        ++texelVersion_;
        return;
    }
    color_ = std::move(pixels);
}

// Row-major index: in a texture 4 wide, pixel (1, 2) is 2 * 4 + 1 = 9, and its bytes start at 36.
std::size_t RenderTexture::IndexOf(int x, int y) const {
    if (!created_ || x < 0 || y < 0 || x >= width_ || y >= height_) {
        throw std::out_of_range("RenderTexture pixel out of range or texture not created");
    }
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x);
}

Color RenderTexture::GetPixel(int x, int y) const {
    const std::size_t index = IndexOf(x, y);
    if (randomWrite_) {
        const std::uint8_t* t = &texels_[index * 4];
        return {t[0] / 255.0f, t[1] / 255.0f, t[2] / 255.0f, t[3] / 255.0f};
    }
    // A created texture can still have no colours here, when Create ran with CPU pixels off.
    if (color_.empty()) {
        throw std::out_of_range("RenderTexture pixels live on the GPU");
    }
    return color_[index];
}

float RenderTexture::GetDepth(int x, int y) const {
    const std::size_t index = IndexOf(x, y);
    if (depth_.empty()) {
        throw std::out_of_range("RenderTexture has no depth buffer");
    }
    return depth_[index];
}

// Sizes are clamped as in the constructor; otherwise a request for width 0 would never match a
// stored width of 1. A reused texture keeps its earlier pixels, so callers must clear or overwrite
// it.
RenderTexture* RenderTexture::GetTemporary(int width, int height, int depthBits) {
    Registry& r = State();
    width = std::max(1, width);
    height = std::max(1, height);
    depthBits = std::max(0, depthBits);
    for (auto it = r.freeTemporaries.begin(); it != r.freeTemporaries.end(); ++it) {
        RenderTexture* texture = Find(*it);
        if (texture && texture->width_ == width && texture->height_ == height && texture->depthBits_ == depthBits) {
            // Leaving the list marks the texture as in use; returning at once also avoids the
            // iterator that erase invalidates.
            r.freeTemporaries.erase(it);
            return texture;
        }
    }
    RenderTexture* texture = New(width, height, depthBits);
    texture->SetName("TempBuffer");
    return texture;
}

void RenderTexture::ReleaseTemporary(RenderTexture* texture) {
    Registry& r = State();
    // The texture must be registered and not already listed. Listing an id twice would let two
    // GetTemporary calls share one texture.
    if (texture && Find(texture->instanceId_) == texture &&
        std::find(r.freeTemporaries.begin(), r.freeTemporaries.end(), texture->instanceId_) ==
            r.freeTemporaries.end()) {
        r.freeTemporaries.push_back(texture->instanceId_);
        // A few spares are enough; older ones are freed.
        while (r.freeTemporaries.size() > 8) {
            // The front is the oldest release: a ninth spare pushes out the first. Find may give
            // nullptr for a texture already destroyed, which Destroy accepts.
            Destroy(Find(r.freeTemporaries.front()));
            r.freeTemporaries.erase(r.freeTemporaries.begin());
        }
    }
}

void RenderTexture::SetCpuPixels(bool enabled) {
    // Affects only later Create calls; textures already created keep their storage.
    State().cpuPixels = enabled;
}

bool RenderTexture::cpuPixels() {
    return State().cpuPixels;
}

void RenderTexture::Reset() {
    Registry& r = State();
    r.active = nullptr;
    // Deletes every texture, so all raw pointers from New and GetTemporary become invalid. The
    // cpuPixels setting is kept.
    r.live.clear();
    r.freeTemporaries.clear();
    // Ids keep growing so an id held across a reset never names a newer texture.
}

}  // namespace engine

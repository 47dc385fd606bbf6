#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Color.h"

namespace engine {

// Texel formats: 8-bit RGBA, half-float RGBA, one float channel. Devices without the float formats
// draw them as 8-bit RGBA.
enum class RenderTextureFormat { ARGB32, ARGBHalf, RFloat };
enum class RenderTextureReadWrite { Default, Linear, sRGB };

// An off-screen render target. Without a GPU device its pixels live on the CPU: one RGBA float colour per pixel
// and one depth value per pixel (1 = far plane), row by row from the bottom-left corner.
//
// Textures are owned by the engine: New() creates one, Destroy() frees it. Holders that may outlive a
// texture (cameras) keep its instance id and look it up, so a destroyed target reads as none.
class RenderTexture {
public:
    // depthBits 0 means no depth buffer. Sizes below one pixel are raised to one.
    static RenderTexture* New(int width, int height, int depthBits = 24);
    static RenderTexture* New(int width, int height, int depthBits, RenderTextureFormat format,
                              RenderTextureReadWrite readWrite = RenderTextureReadWrite::Default);
    // Null and already destroyed textures are ignored. Destroying the active target makes the screen
    // active again.
    static void Destroy(RenderTexture* texture);
    // The live texture with this instance id, or nullptr.
    static RenderTexture* Find(int instanceId);
    static int liveCount();

    // A texture from the pool of temporaries (made when none of this size is free); give it back
    // with ReleaseTemporary. Released ones are reused and the oldest spares freed.
    static RenderTexture* GetTemporary(int width, int height, int depthBits = 0);
    static void ReleaseTemporary(RenderTexture* texture);

    // With a GPU device the pixels live on the GPU: textures then keep no CPU copy (GetPixel throws).
    static void SetCpuPixels(bool enabled);
    static bool cpuPixels();

    // The target GL calls draw to; nullptr is the screen.
    static RenderTexture* active();
    static void SetActive(RenderTexture* texture);

    RenderTexture(const RenderTexture&) = delete;
    RenderTexture& operator=(const RenderTexture&) = delete;
    ~RenderTexture();

    int GetInstanceID() const { return instanceId_; }
    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    int width() const { return width_; }
    int height() const { return height_; }
    int depth() const { return depthBits_; }
    RenderTextureFormat format() const { return format_; }
    RenderTextureReadWrite readWrite() const { return readWrite_; }

    // A random-write texture is written texel by texel by compute kernels, which run on the CPU: it
    // keeps its RGBA8 texels (rows from the bottom) on the CPU on every device, and devices upload
    // them when texelVersion moves. Set before Create; a created texture is released first.
    bool enableRandomWrite() const { return randomWrite_; }
    void SetEnableRandomWrite(bool enabled);
    // The texels of a random-write texture (created on first use); empty for any other texture.
    std::vector<std::uint8_t>& randomWriteTexels();
    const std::vector<std::uint8_t>& randomWriteTexels() const { return texels_; }
    // Kernels call this after writing texels.
    void MarkTexelsWritten() { ++texelVersion_; }
    std::uint64_t texelVersion() const { return texelVersion_; }

    // Allocates the buffers (cleared to transparent black and far depth); true when they exist.
    // Drawing to a released texture creates it again, as the engine does.
    bool Create();
    bool IsCreated() const { return created_; }
    // Frees the buffers; the texture object stays usable.
    void Release();

    // Whole-target clear; creates the buffers first when needed.
    void Clear(bool clearDepth, bool clearColor, const Color& color, float depthValue = 1.0f);

    // Pixel access for readbacks and tests; (0, 0) is the bottom-left pixel. Out of range or not
    // created: throws std::out_of_range.
    Color GetPixel(int x, int y) const;
    float GetDepth(int x, int y) const;
    const std::vector<Color>& colorBuffer() const { return color_; }
    const std::vector<float>& depthBuffer() const { return depth_; }
    // Replaces the colour buffer (CPU devices' copies); the size must be width × height.
    void SetPixels(std::vector<Color> pixels);

    static void Reset();

private:
    RenderTexture(int width, int height, int depthBits, int instanceId);
    std::size_t IndexOf(int x, int y) const;

    int width_;
    int height_;
    int depthBits_;
    int instanceId_;
    std::string name_;
    bool created_ = false;
    std::vector<Color> color_;
    std::vector<float> depth_;
    RenderTextureFormat format_ = RenderTextureFormat::ARGB32;
    RenderTextureReadWrite readWrite_ = RenderTextureReadWrite::Default;
    bool randomWrite_ = false;
    std::vector<std::uint8_t> texels_;
    std::uint64_t texelVersion_ = 0;
};

}  // namespace engine

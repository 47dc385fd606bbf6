#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/math/Color.h"

namespace engine {

// A CPU-side image: RGBA8 pixels row by row from the top-left pixel, as decoded from a PNG.
// Loaded from content (.png) or made by code (then it has no path).
class Texture2D final : public Asset {
public:
    Texture2D() = default;
    // Transparent black pixels; sizes below one pixel are raised to one.
    Texture2D(int width, int height);

    // Decodes PNG (or any format stb_image reads) bytes; throws std::runtime_error with the reason.
    static std::unique_ptr<Texture2D> Decode(const std::vector<std::uint8_t>& bytes);

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    std::vector<std::uint8_t>& pixels() { return pixels_; }

    // Pixel changes reach the GPU copy at Apply, as in an engine: the renderer re-uploads a texture
    // whose version moved since its last upload. Versions are unique in the process, so a texture
    // made where a freed one lived never passes for the freed one's upload.
    void Apply() { version_ = NextVersion(); }
    std::uint64_t version() const { return version_; }

    // (0, 0) is the top-left pixel; throws std::out_of_range outside the image.
    Color32 GetPixel32(int x, int y) const;
    void SetPixel32(int x, int y, const Color32& color);

private:
    std::size_t IndexOf(int x, int y) const;
    static std::uint64_t NextVersion();

    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> pixels_;
    std::uint64_t version_ = NextVersion();
};

}  // namespace engine

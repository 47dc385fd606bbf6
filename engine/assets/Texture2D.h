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
    // A decoded image whose pixels were never changed is kept for the next decode of its bytes.
    ~Texture2D() override;

    // Decodes PNG (or any format stb_image reads) bytes; throws std::runtime_error with the reason.
    // The common PNGs go through a faster reader (PngReader.h) with the same pixels.
    // Thread-safe (the job layer decodes a template's images side by side).
    static std::unique_ptr<Texture2D> Decode(const std::vector<std::uint8_t>& bytes);
    static std::unique_ptr<Texture2D> Decode(std::vector<std::uint8_t>&& bytes);

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    // For changing them: the texture no longer stands for its file.
    std::vector<std::uint8_t>& pixels() {
        changed_ = true;
        return pixels_;
    }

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
    std::vector<std::uint8_t> source_;  // the file's bytes a decoded texture was made from
    bool changed_ = false;
    std::uint64_t version_ = NextVersion();
};

}  // namespace engine

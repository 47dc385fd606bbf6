#include "engine/assets/Texture2D.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <list>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <utility>

// Private copy of the decoder: static functions cannot clash with another user of stb_image.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO
#include <stb_image.h>

#if defined(RACER_FAST_PNG)
#include "engine/assets/PngReader.h"
#endif

namespace engine {
namespace {

// The shipped kinds of PNG through the fast reader where the build has it (libdeflate: not in
// the browser build); false for an image left to stb_image, which gives the same pixels.
bool ReadFast([[maybe_unused]] const std::vector<std::uint8_t>& bytes, [[maybe_unused]] int& width,
              [[maybe_unused]] int& height, [[maybe_unused]] std::vector<std::uint8_t>& pixels) {
#if defined(RACER_FAST_PNG)
    PngPixels image;
    try {
        if (!ReadCommonPng(bytes, image)) {
            return false;
        }
    } catch (const std::runtime_error& e) {
        throw std::runtime_error(std::string("image cannot be decoded: ") + e.what());
    }
    width = image.width;
    height = image.height;
    pixels = std::move(image.rgba);
    return true;
#else
    return false;
#endif
}

// Images of freed textures, by their file's bytes: a level loads the same sprites as the one before it
// and frees them when it goes, and decoding a PNG costs far more than taking back its pixels. A
// texture gives its pixels here when it is freed, unless they were changed; a decode of the same
// bytes (compared in full, so a changed file or another content root never gets another image's
// pixels) takes them back out. Nothing is copied either way.
class DecodedImages {
public:
    struct Image {
        std::vector<std::uint8_t> bytes;
        int width = 0;
        int height = 0;
        std::vector<std::uint8_t> pixels;
    };

    // Moves the kept image of `bytes` into `into`; false when none is kept.
    bool Take(const std::vector<std::uint8_t>& bytes, Image& into) {
        const std::lock_guard lock(mutex);
        for (auto it = images.begin(); it != images.end(); ++it) {
            if (it->bytes.size() == bytes.size() && std::memcmp(it->bytes.data(), bytes.data(), bytes.size()) == 0) {
                held -= SizeOf(*it);
                into = std::move(*it);
                images.erase(it);
                return true;
            }
        }
        return false;
    }

    void Keep(Image image) {
        const std::size_t size = SizeOf(image);
        if (size > kMaxBytes / 4) {
            return;  // a big image would push out many small ones
        }
        const std::lock_guard lock(mutex);
        images.push_front(std::move(image));
        held += size;
        while (held > kMaxBytes && !images.empty()) {
            held -= SizeOf(images.back());
            images.pop_back();
        }
    }

    // Never destroyed: textures freed during the exit's static destruction still give theirs here.
    static DecodedImages& Instance() {
        static auto* instance = new DecodedImages();
        return *instance;
    }

private:
    static std::size_t SizeOf(const Image& image) { return image.bytes.size() + image.pixels.size(); }

    // Every UI sprite of the game with room to spare.
    static constexpr std::size_t kMaxBytes = std::size_t{32} << 20;

    std::mutex mutex;
    std::list<Image> images;
    std::size_t held = 0;
};

}  // namespace

// The sizes are raised before pixels_ is sized from them, which relies on the members' declaration
// order. (0, 3) becomes 1 by 3, or 12 bytes.
Texture2D::Texture2D(int width, int height)
    : width_(width < 1 ? 1 : width),
      height_(height < 1 ? 1 : height),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4, 0) {}

Texture2D::~Texture2D() {
    if (source_.empty() || changed_) {
        return;
    }
    // A destructor must not throw: without room for the list entry the pixels just go.
    try {
        DecodedImages::Instance().Keep({std::move(source_), width_, height_, std::move(pixels_)});
    } catch (const std::exception&) {
    }
}

std::unique_ptr<Texture2D> Texture2D::Decode(const std::vector<std::uint8_t>& bytes) {
    return Decode(std::vector<std::uint8_t>(bytes));
}

std::unique_ptr<Texture2D> Texture2D::Decode(std::vector<std::uint8_t>&& bytes) {
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT32_MAX)) {
        throw std::runtime_error("image data is empty or too large");
    }
    auto texture = std::make_unique<Texture2D>();
    DecodedImages::Image image;
    if (DecodedImages::Instance().Take(bytes, image)) {
        texture->width_ = image.width;
        texture->height_ = image.height;
        texture->pixels_ = std::move(image.pixels);
        texture->source_ = std::move(image.bytes);
        return texture;
    }
    if (ReadFast(bytes, texture->width_, texture->height_, texture->pixels_)) {
        texture->source_ = std::move(bytes);
        return texture;
    }
    int width = 0;
    int height = 0;
    int channels = 0;
    stbi_uc* decoded =
        stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &channels, 4);
    if (!decoded) {
        throw std::runtime_error(std::string("image cannot be decoded: ") + stbi_failure_reason());
    }
    std::unique_ptr<stbi_uc, void (*)(void*)> owned(decoded, stbi_image_free);
    texture->width_ = width;
    texture->height_ = height;
    texture->pixels_.assign(decoded, decoded + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    texture->source_ = std::move(bytes);
    return texture;
}

std::uint64_t Texture2D::NextVersion() {
    static std::atomic<std::uint64_t> counter{0};
    return ++counter;
}

std::size_t Texture2D::IndexOf(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        throw std::out_of_range("texture pixel outside the image");
    }
    // At width 4, pixel (2, 1) starts at (1 * 4 + 2) * 4 = 24.
    return (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4;
}

Color32 Texture2D::GetPixel32(int x, int y) const {
    const std::size_t i = IndexOf(x, y);
    return {pixels_[i], pixels_[i + 1], pixels_[i + 2], pixels_[i + 3]};
}

void Texture2D::SetPixel32(int x, int y, const Color32& color) {
    const std::size_t i = IndexOf(x, y);
    changed_ = true;
    pixels_[i] = color.r;
    pixels_[i + 1] = color.g;
    pixels_[i + 2] = color.b;
    pixels_[i + 3] = color.a;
}

}  // namespace engine

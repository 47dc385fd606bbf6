#include "engine/render/ImageFile.h"

#include <cstdio>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace engine {

bool SavePng(const std::string& path, const std::vector<std::uint8_t>& rgba, int width, int height) {
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<std::size_t>(width) * height * 4) {
        return false;
    }
    // Encoded in memory and written with every step checked: stb's own file writer ignores a failed
    // write, so a full disk left a truncated picture reported as written.
    int size = 0;
    unsigned char* png = stbi_write_png_to_mem(rgba.data(), width * 4, width, height, 4, &size);
    if (!png) {
        return false;
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    bool written = file && std::fwrite(png, 1, static_cast<std::size_t>(size), file) == static_cast<std::size_t>(size);
    if (file) {
        written = std::fclose(file) == 0 && written;
    }
    STBIW_FREE(png);
    return written;
}

}  // namespace engine

#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Asset.h"

namespace engine {

// Raw file content: tables (.bytes) and other data read by code.
class TextAsset final : public Asset {
public:
    TextAsset() = default;
    explicit TextAsset(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}

    const std::vector<std::uint8_t>& bytes() const { return bytes_; }
    std::string_view text() const { return {reinterpret_cast<const char*>(bytes_.data()), bytes_.size()}; }

private:
    std::vector<std::uint8_t> bytes_;
};

// Shader source text (.shader); the render backend compiles it.
class ShaderAsset final : public Asset {
public:
    ShaderAsset() = default;
    explicit ShaderAsset(std::string source) : source_(std::move(source)) {}
    const std::string& source() const { return source_; }

private:
    std::string source_;
};

}  // namespace engine

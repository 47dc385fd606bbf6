#pragma once

#include <array>
#include <cstdint>

namespace engine {

// Which pairs of the 32 layers collide (and sense triggers). All pairs by default; symmetric.
class LayerCollisionMatrix {
public:
    static constexpr int kLayerCount = 32;

    LayerCollisionMatrix() { Reset(); }
    void Reset() { rows_.fill(~0u); }
    // Throws std::out_of_range for layers outside 0..31.
    void SetIgnore(int a, int b, bool ignore);
    bool Ignores(int a, int b) const;
    // Whether any layer of `layersA` collides with any layer of `layersB` (masks of layer bits).
    bool AnyCollide(std::uint32_t layersA, std::uint32_t layersB) const {
        for (std::uint32_t rest = layersA; rest != 0; rest &= rest - 1) {
            if (rows_[static_cast<std::size_t>(__builtin_ctz(rest))] & layersB) {
                return true;
            }
        }
        return false;
    }

private:
    std::array<std::uint32_t, kLayerCount> rows_{};
};

}  // namespace engine

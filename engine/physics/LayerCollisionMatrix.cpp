/*
 * Stores the matrix as one 32-bit row per layer, a set bit meaning the pair collides, and writes
 * both rows so that a lookup needs only one.
 */
#include "engine/physics/LayerCollisionMatrix.h"

#include <stdexcept>
#include <string>

namespace engine {
namespace {

void CheckLayer(int layer) {
    if (layer < 0 || layer >= LayerCollisionMatrix::kLayerCount) {
        throw std::out_of_range("Layer numbers must be between 0 and 31, got " + std::to_string(layer));
    }
}

}  // namespace

void LayerCollisionMatrix::SetIgnore(int a, int b, bool ignore) {
    CheckLayer(a);
    CheckLayer(b);
    const auto bitA = 1u << a;
    const auto bitB = 1u << b;
    if (ignore) {
        // Ignoring layers 3 and 5 clears bit 5 in row 3 and bit 3 in row 5.
        rows_[a] &= ~bitB;
        rows_[b] &= ~bitA;
    } else {
        rows_[a] |= bitB;
        rows_[b] |= bitA;
    }
}

bool LayerCollisionMatrix::Ignores(int a, int b) const {
    CheckLayer(a);
    CheckLayer(b);
    return (rows_[a] & (1u << b)) == 0;
}

}  // namespace engine

/*
 * Holds the process-wide list of 2D sources and answers which of them draw over a given camera.
 * Add ignores null and duplicates, and ForCamera returns a fresh, sorted vector. The list stores
 * raw pointers that it does not own.
 */
#include "engine/render/DrawList2D.h"

#include <algorithm>

#include "engine/core/GlobalState.h"

namespace engine {
namespace {

std::vector<IDraw2DSource*>& Registered() {
    static std::vector<IDraw2DSource*> sources;
    return sources;
}

const GlobalResetRegistrar kReset{ResetOrder::Engine, [] { Registered().clear(); }};

}  // namespace

void Draw2DSources::Add(IDraw2DSource* source) {
    auto& sources = Registered();
    if (source != nullptr && std::find(sources.begin(), sources.end(), source) == sources.end()) {
        sources.push_back(source);
    }
}

void Draw2DSources::Remove(IDraw2DSource* source) {
    auto& sources = Registered();
    sources.erase(std::remove(sources.begin(), sources.end(), source), sources.end());
}

std::vector<IDraw2DSource*> Draw2DSources::ForCamera(const Camera* camera) {
    std::vector<IDraw2DSource*> result;
    for (IDraw2DSource* source : Registered()) {
        if (source->Draw2DCamera() == camera) {
            result.push_back(source);
        }
    }
    // The sort must be stable to keep registration order on ties: A, B, C with orders 1, 0, 1 come
    // out as B, A, C.
    std::stable_sort(result.begin(), result.end(), [](const IDraw2DSource* a, const IDraw2DSource* b) {
        return a->Draw2DSortingOrder() < b->Draw2DSortingOrder();
    });
    return result;
}

}  // namespace engine

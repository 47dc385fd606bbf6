/*
 * Collects reset functions and runs them in group order.
 */
#include "engine/core/GlobalState.h"

#include <algorithm>
#include <vector>

namespace engine {
namespace {

struct Entry {
    ResetOrder order;
    std::function<void()> reset;
};

// Built on first call, so registrars in other source files can use it during static
// initialisation.
std::vector<Entry>& Entries() {
    static std::vector<Entry> entries;
    return entries;
}

}  // namespace

void RegisterGlobalReset(ResetOrder order, std::function<void()> reset) {
    Entries().push_back({order, std::move(reset)});
}

void ResetGlobalState() {
    // Sorted as a copy, so a reset that registers another can't disturb this walk.
    std::vector<Entry> sorted = Entries();
    std::stable_sort(sorted.begin(), sorted.end(), [](const Entry& a, const Entry& b) { return a.order < b.order; });
    for (auto& entry : sorted) {
        entry.reset();
    }
}

}  // namespace engine

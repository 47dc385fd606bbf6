#include "engine/tween/TweenLink.h"

#include <algorithm>

#include "engine/tween/TweenRegistry.h"

namespace engine {

namespace {
constexpr std::size_t kReservedTweens = 8;
}  // namespace

// Room for the few tweens an object runs at once, so that linking one in a race takes none.
TweenLink::TweenLink() {
    tweens_.reserve(kReservedTweens);
}

TweenLink::~TweenLink() {
    // Catches tweens that OnKill callbacks linked during OnDestroy.
    KillAll(false);
}

void TweenLink::Add(TweenHandle tween) {
    // Dropping dead handles here keeps the list from growing with finished tweens.
    std::erase_if(tweens_, [](const TweenHandle& h) { return !h.IsActive(); });
    if (std::find(tweens_.begin(), tweens_.end(), tween) == tweens_.end()) {
        tweens_.push_back(tween);
    }
}

int TweenLink::linkedCount() const {
    const auto active = [](const TweenHandle& h) { return h.IsActive(); };
    return static_cast<int>(std::count_if(tweens_.begin(), tweens_.end(), active));
}

void TweenLink::OnDestroy() {
    KillAll(true);
}

void TweenLink::KillAll(bool callbacks) {
    PooledVector<TweenHandle> tweens;
    tweens.swap(tweens_);  // OnKill callbacks may link new tweens here
    for (const TweenHandle& h : tweens) {
        if (detail::TweenObject* t = TweenRegistry::Find(h)) {
            TweenRegistry::Kill(*t, false, callbacks);
        }
    }
}

}  // namespace engine

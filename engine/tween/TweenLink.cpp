/*
 * Keeps handles of the tweens tied to one object and kills those still live when the object goes
 * away.
 */
#include "engine/tween/TweenLink.h"

#include <algorithm>

#include "engine/tween/TweenRegistry.h"

namespace engine {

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
    std::vector<TweenHandle> tweens;
    tweens.swap(tweens_);  // OnKill callbacks may link new tweens here
    for (const TweenHandle& h : tweens) {
        // A callback of an earlier kill may have ended this one already.
        if (detail::TweenObject* t = TweenRegistry::Find(h)) {
            TweenRegistry::Kill(*t, false, callbacks);
        }
    }
}

}  // namespace engine

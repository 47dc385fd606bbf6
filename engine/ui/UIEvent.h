#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/memory/BlockPool.h"

namespace engine {

// A list of listeners invoked together (a button's click). Listeners added or removed while it is
// invoked take effect from the next invocation.
template <class... Args>
class UIEvent {
public:
    using Listener = std::function<void(Args...)>;

    // Returns an id for RemoveListener.
    int AddListener(Listener listener) {
        listeners_.emplace_back(++nextId_, std::make_shared<const Listener>(std::move(listener)));
        return nextId_;
    }
    void RemoveListener(int id) {
        std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
    }
    void RemoveAllListeners() { listeners_.clear(); }
    int ListenerCount() const { return static_cast<int>(listeners_.size()); }
    void Invoke(Args... args) const {
        // The snapshot shares the listeners instead of copying them, in pooled room: a tap in a race
        // allocates nothing.
        PooledVector<std::shared_ptr<const Listener>> snapshot;
        snapshot.reserve(listeners_.size());
        for (const auto& [id, listener] : listeners_) {
            snapshot.push_back(listener);
        }
        for (const auto& listener : snapshot) {
            if (*listener) {
                (*listener)(args...);
            }
        }
    }

private:
    std::vector<std::pair<int, std::shared_ptr<const Listener>>> listeners_;
    int nextId_ = 0;
};

using ClickEvent = UIEvent<>;

}  // namespace engine

#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace engine {

// A list of listeners invoked together (a button's click). Listeners added or removed while it is
// invoked take effect from the next invocation.
template <class... Args>
class UIEvent {
public:
    using Listener = std::function<void(Args...)>;

    // Returns an id for RemoveListener.
    int AddListener(Listener listener) {
        listeners_.emplace_back(++nextId_, std::move(listener));
        return nextId_;
    }
    void RemoveListener(int id) {
        std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
    }
    void RemoveAllListeners() { listeners_.clear(); }
    int ListenerCount() const { return static_cast<int>(listeners_.size()); }
    void Invoke(Args... args) const {
        const auto snapshot = listeners_;
        for (const auto& [id, listener] : snapshot) {
            if (listener) {
                listener(args...);
            }
        }
    }

private:
    std::vector<std::pair<int, Listener>> listeners_;
    int nextId_ = 0;
};

using ClickEvent = UIEvent<>;

}  // namespace engine

/*
 * Keeps one cancelled flag and a callback list in a state that a source and its tokens share,
 * while registrations refer to it weakly. Register appends an entry under a fresh id, Dispose
 * looks it up by that id, and Cancel raises the flag, runs the entries and empties the list.
 * Nothing here locks, so calls on one state must not overlap between threads.
 */
#include "engine/tasks/CancellationToken.h"

#include <exception>

namespace engine {
namespace detail {

struct CancellationState {
    struct Entry {
        std::uint64_t id;
        std::function<void()> callback;
    };
    bool cancelled = false;
    bool walking = false;  // inside Cancel: entries are nulled, never erased
    std::uint64_t nextId = 1;
    std::vector<Entry> entries;
};

}  // namespace detail

void CancellationTokenRegistration::Dispose() {
    if (auto state = state_.lock()) {
        auto& entries = state->entries;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (entries[i].id != id_) {
                continue;
            }
            if (state->walking) {
                // Erasing would shift later entries down under Cancel's index and make it skip
                // one; Cancel passes over an emptied callback.
                entries[i].callback = nullptr;
            } else {
                entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(i));
            }
            break;
        }
    }
    state_.reset();
}

bool CancellationToken::IsCancellationRequested() const {
    return state_ && state_->cancelled;
}

void CancellationToken::ThrowIfCancellationRequested() const {
    if (IsCancellationRequested()) {
        throw OperationCanceledException();
    }
}

CancellationTokenRegistration CancellationToken::Register(std::function<void()> callback) const {
    if (!state_ || !callback) {
        return {};
    }
    if (state_->cancelled) {
        // Nothing is stored, so the registration returned is empty and an exception from the
        // callback reaches the caller of Register.
        callback();
        return {};
    }
    const std::uint64_t id = state_->nextId++;
    state_->entries.push_back({id, std::move(callback)});
    return CancellationTokenRegistration(state_, id);
}

CancellationTokenSource::CancellationTokenSource() : state_(std::make_shared<detail::CancellationState>()) {}

bool CancellationTokenSource::IsCancellationRequested() const {
    return state_ && state_->cancelled;
}

void CancellationTokenSource::Cancel() {
    if (!state_ || state_->cancelled) {
        return;
    }
    auto keepAlive = state_;  // a callback may destroy this source
    // Raised before the first callback runs, so a nested Cancel returns at once instead of
    // starting a second walk.
    keepAlive->cancelled = true;
    keepAlive->walking = true;
    std::exception_ptr first;
    // Index walk: callbacks registered meanwhile run at once and are never appended.
    for (std::size_t i = 0; i < keepAlive->entries.size(); ++i) {
        auto callback = std::move(keepAlive->entries[i].callback);
        if (!callback) {
            continue;
        }
        try {
            callback();
        } catch (...) {
            if (!first) {
                first = std::current_exception();
            }
        }
    }
    keepAlive->entries.clear();
    keepAlive->walking = false;
    if (first) {
        std::rethrow_exception(first);
    }
}

CancellationTokenSource CancellationTokenSource::CreateLinkedTokenSource(const std::vector<CancellationToken>& tokens) {
    CancellationTokenSource linked;
    // Held weakly, so long-lived tokens do not keep the linked state alive through their
    // callbacks.
    std::weak_ptr<detail::CancellationState> weak = linked.state_;
    for (const auto& token : tokens) {
        // A token already cancelled runs this at once, so the linked source is returned cancelled.
        // Dropping the registration does not remove the callback.
        token.Register([weak] {
            if (auto state = weak.lock(); state && !state->cancelled) {
                CancellationTokenSource source;
                // Borrows the linked state for a temporary source, so Cancel's usual walk runs on
                // it.
                source.state_ = state;
                source.Cancel();
            }
        });
    }
    return linked;
}

}  // namespace engine

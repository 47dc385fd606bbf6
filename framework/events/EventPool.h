#pragma once

#include <fmt/format.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <list>
#include <mutex>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/memory/BlockPool.h"
#include "framework/core/GameFrameworkException.h"
#include "framework/core/RingQueue.h"
#include "framework/events/BaseEventArgs.h"
#include "framework/events/EventHandler.h"
#include "framework/events/EventPoolMode.h"
#include "framework/pool/ReferencePool.h"

namespace framework {

// Typed event dispatch by integer event id. Fire() queues an event for the next Update();
// FireNow() delivers it on the caller's stack. Handlers of one id are called in subscription order.
// After dispatch the arguments go back to the ReferencePool, so they must have come from it and no
// handler may keep them.
//
// Fire(), Clear() and the queue counters may be used from any thread; everything else, including
// subscription changes, belongs to the main thread.
template <class T>
class EventPool {
    static_assert(std::is_base_of_v<BaseEventArgs, T>, "event arguments derive from framework::BaseEventArgs");

public:
    using Handler = EventHandler<T>;

    explicit EventPool(EventPoolMode mode) : mode_(mode) { dispatches_.reserve(4); }
    ~EventPool() { Shutdown(); }
    EventPool(const EventPool&) = delete;
    EventPool& operator=(const EventPool&) = delete;

    EventPoolMode Mode() const { return mode_; }
    // Subscribed handlers over all ids.
    int EventHandlerCount() const { return handlerCount_; }
    int EventCount() const {
        std::lock_guard lock(queueMutex_);
        return static_cast<int>(events_.size());
    }

    // Delivers every queued event, oldest first, including events fired by the handlers meanwhile.
    // An error raised by a handler stops the loop; what is still queued waits for the next Update.
    void Update(float /*elapseSeconds*/, float /*realElapseSeconds*/) {
        while (Event* record = Dequeue()) {
            void* sender = record->sender;
            T* args = record->args;
            ReferencePool::Release(record);
            HandleEvent(sender, *args);
        }
    }

    // Clear(), then forgets every handler and the default handler. Not from inside a handler.
    void Shutdown() {
        Clear();
        handlers_.clear();
        handlerCount_ = 0;
        dispatches_.clear();
        defaultHandler_ = Handler();
    }

    // Drops the queued events without delivering them; their records and arguments go back to the
    // pool.
    void Clear() {
        while (Event* record = Dequeue()) {
            T* args = record->args;
            ReferencePool::Release(record);
            ReferencePool::Release(args);
        }
    }

    int Count(int id) const {
        auto it = handlers_.find(id);
        return it == handlers_.end() ? 0 : static_cast<int>(it->second.size());
    }

    bool Check(int id, const Handler& handler) const {
        RequireValid(handler);
        auto it = handlers_.find(id);
        return it != handlers_.end() && Find(it->second, handler) != it->second.end();
    }

    void Subscribe(int id, const Handler& handler) {
        RequireValid(handler);
        HandlerList& list = handlers_[id];
        const bool multi = HasFlag(mode_, EventPoolMode::AllowMultiHandler);
        if (!list.empty()) {
            if (!multi) {
                throw GameFrameworkException(fmt::format("Event '{0}' not allow multi handler.", id));
            }
            const bool duplicate = Find(list, handler) != list.end();
            if (duplicate && !HasFlag(mode_, EventPoolMode::AllowDuplicateHandler)) {
                throw GameFrameworkException(fmt::format("Event '{0}' not allow duplicate handler.", id));
            }
        }
        list.push_back(Entry{handler, nextSerial_++});
        ++handlerCount_;
        // A handler appended after the current position belongs to the running walk, also when that
        // walk was already at the last node (its next position is the end, which would skip it).
        for (Dispatch& dispatch : dispatches_) {
            if (dispatch.list == &list && dispatch.next == list.end()) {
                dispatch.next = std::prev(list.end());
            }
        }
    }

    // Removes the first subscription of `handler` to `id`. A dispatch walking that list and about
    // to call the removed node steps over it, so it neither calls the removed handler nor touches
    // the freed node.
    void Unsubscribe(int id, const Handler& handler) {
        RequireValid(handler);
        auto it = handlers_.find(id);
        typename HandlerList::iterator node;
        if (it == handlers_.end() || (node = Find(it->second, handler)) == it->second.end()) {
            throw GameFrameworkException(fmt::format("Event '{0}' not exists specified handler.", id));
        }
        HandlerList& list = it->second;
        for (Dispatch& dispatch : dispatches_) {
            if (dispatch.list == &list && dispatch.next == node) {
                dispatch.next = std::next(node);
            }
        }
        list.erase(node);
        --handlerCount_;
    }

    // Called for events of ids without handlers; a null handler clears it.
    void SetDefaultHandler(const Handler& handler) { defaultHandler_ = handler; }

    // Queues the event for the next Update(). Raises "Event is invalid." for null arguments.
    void Fire(void* sender, T* e) {
        RequireArgs(e);
        Event* record = Event::Create(sender, e);
        std::lock_guard lock(queueMutex_);
        events_.push(record);
    }

    // Delivers the event before returning; a handler may fire again, nested deliveries finish
    // before the outer walk goes on.
    void FireNow(void* sender, T* e) {
        RequireArgs(e);
        HandleEvent(sender, *e);
    }

private:
    // A subscription; the serial tells the handlers subscribed during a walk from those it started
    // with.
    struct Entry {
        Handler handler;
        std::uint64_t serial;
    };
    // Pooled: vehicles subscribe and unsubscribe their parts in races.
    using HandlerList = std::list<Entry, engine::PoolAllocator<Entry>>;

    // A queued event: the pooled record the queue holds.
    struct Event final : IReference {
        void* sender = nullptr;
        T* args = nullptr;

        static Event* Create(void* sender, T* args) {
            Event* record = ReferencePool::Acquire<Event>();
            record->sender = sender;
            record->args = args;
            return record;
        }
        void Clear() override {
            sender = nullptr;
            args = nullptr;
        }
    };

    // One handler walk in progress: the list it walks, the node it calls next (end: none left), the
    // first serial subscribed after it began and where its called handlers start in called_.
    // Walks nest only through handlers, so they form a stack.
    struct Dispatch {
        HandlerList* list;
        typename HandlerList::iterator next;
        std::uint64_t lateSerial;
        std::size_t calledBegin;
    };

    class DispatchScope {
    public:
        DispatchScope(EventPool& pool, HandlerList& list) : pool_(pool) {
            pool_.dispatches_.push_back({&list, list.begin(), pool_.nextSerial_, pool_.called_.size()});
        }
        ~DispatchScope() {
            pool_.called_.resize(pool_.dispatches_.back().calledBegin);
            pool_.dispatches_.pop_back();
        }
        DispatchScope(const DispatchScope&) = delete;
        DispatchScope& operator=(const DispatchScope&) = delete;

    private:
        EventPool& pool_;
    };

    static typename HandlerList::iterator Find(HandlerList& list, const Handler& handler) {
        return std::find_if(list.begin(), list.end(), [&](const Entry& e) { return e.handler == handler; });
    }
    static typename HandlerList::const_iterator Find(const HandlerList& list, const Handler& handler) {
        return std::find_if(list.begin(), list.end(), [&](const Entry& e) { return e.handler == handler; });
    }

    static void RequireValid(const Handler& handler) {
        if (!handler) {
            throw GameFrameworkException("Event handler is invalid.");
        }
    }
    static void RequireArgs(const T* e) {
        if (!e) {
            throw GameFrameworkException("Event is invalid.");
        }
    }

    Event* Dequeue() {
        std::lock_guard lock(queueMutex_);
        return events_.empty() ? nullptr : events_.pop();
    }

    void HandleEvent(void* sender, T& e) {
        const int id = e.Id();
        bool noHandler = false;
        try {
            auto it = handlers_.find(id);
            if (it != handlers_.end() && !it->second.empty()) {
                Walk(it->second, sender, e);
            } else if (defaultHandler_) {
                const Handler handler = defaultHandler_;
                handler(sender, e);
            } else if (!HasFlag(mode_, EventPoolMode::AllowNoHandler)) {
                noHandler = true;
            }
        } catch (...) {
            // The arguments belong to the channel even when a handler fails.
            ReleaseQuietly(&e);
            throw;
        }
        ReferencePool::Release(&e);
        if (noHandler) {
            throw GameFrameworkException(fmt::format("Event '{0}' not allow no handler.", id));
        }
    }

    // A handler subscribed during the walk runs in it unless the walk already called it: one that
    // unsubscribes and subscribes itself again would otherwise meet itself at the end, forever.
    void Walk(HandlerList& list, void* sender, T& e) {
        const std::size_t slot = dispatches_.size();
        DispatchScope scope(*this, list);
        while (dispatches_[slot].next != list.end()) {
            const auto current = dispatches_[slot].next;
            dispatches_[slot].next = std::next(current);
            // A copy: the handler may unsubscribe itself, which frees its node.
            const Handler handler = current->handler;
            if (current->serial >= dispatches_[slot].lateSerial && AlreadyCalled(dispatches_[slot], handler)) {
                continue;
            }
            called_.push_back(handler);
            handler(sender, e);
        }
    }

    bool AlreadyCalled(const Dispatch& dispatch, const Handler& handler) const {
        const auto from = called_.begin() + static_cast<std::ptrdiff_t>(dispatch.calledBegin);
        return std::find(from, called_.end(), handler) != called_.end();
    }

    static void ReleaseQuietly(IReference* reference) {
        try {
            ReferencePool::Release(reference);
        } catch (const GameFrameworkException&) {
            // Already failing with the handler's error, which is the one worth reporting.
        }
    }

    EventPoolMode mode_;
    std::unordered_map<int, HandlerList, std::hash<int>, std::equal_to<>,
                       engine::PoolAllocator<std::pair<const int, HandlerList>>>
        handlers_;
    int handlerCount_ = 0;
    mutable std::mutex queueMutex_;
    RingQueue<Event*> events_;
    std::vector<Dispatch, engine::PoolAllocator<Dispatch>> dispatches_;
    // The handlers each running walk has called, walk after walk (a stack like dispatches_).
    std::vector<Handler, engine::PoolAllocator<Handler>> called_;
    std::uint64_t nextSerial_ = 0;
    Handler defaultHandler_;
};

}  // namespace framework

#pragma once

#include <type_traits>

#include "framework/core/BoundCallback.h"

namespace framework {

// A handler of events with arguments of type T: a small copyable value that holds the call and an
// identity. Handlers made separately from the same object and member function are equal, so a
// listener unsubscribes with a freshly made one. A default-made handler is null (invalid).
//
// A member function may take any class U derived from T (or a base of T): the handler then
// ignores events whose arguments are not a U, as every typed handler would check by hand.
template <class T>
class EventHandler {
public:
    using Callback = BoundCallback<void*, T&>;

    EventHandler() = default;

    template <class C, class U>
    static EventHandler Bind(C* target, void (C::*method)(void*, U&)) {
        return BindMember<C, U>(target, method);
    }
    template <class C, class U>
    static EventHandler Bind(const C* target, void (C::*method)(void*, U&) const) {
        return BindMember<const C, U>(target, method);
    }

    // A free function; its address is its identity.
    static EventHandler Function(void (*function)(void*, T&)) { return EventHandler(Callback::Function(function)); }

    // A small trivially copyable callable (a lambda capturing a few pointers) whose identity is
    // `key`: handlers with the same key are equal. A null key makes a null handler.
    template <class F>
    static EventHandler Lambda(const void* key, F callable) {
        return EventHandler(Callback::Lambda(key, callable));
    }

    explicit operator bool() const { return static_cast<bool>(callback_); }
    void operator()(void* sender, T& e) const { callback_(sender, e); }
    friend bool operator==(const EventHandler& a, const EventHandler& b) { return a.callback_ == b.callback_; }

private:
    explicit EventHandler(Callback callback) : callback_(callback) {}

    template <class C, class U, class Method>
    static EventHandler BindMember(C* target, Method method) {
        static_assert(std::is_base_of_v<U, T> || std::is_base_of_v<T, U>,
                      "the handler's argument type is related to the pool's");
        return EventHandler(Callback::Member(target, method, [](const Callback& self, void* sender, T& e) {
            C* object = self.template Target<C>();
            const Method m = self.template Stored<Method>();
            if constexpr (std::is_base_of_v<U, T>) {
                (object->*m)(sender, e);
            } else if (U* typed = dynamic_cast<U*>(&e)) {
                (object->*m)(sender, *typed);
            }
        }));
    }

    Callback callback_;
};

}  // namespace framework

#pragma once

#include <cstddef>
#include <cstring>
#include <new>
#include <type_traits>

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
    EventHandler() = default;

    template <class C, class U>
    static EventHandler Bind(C* target, void (C::*method)(void*, U&)) {
        return BindMember<C, U, decltype(method)>(target, method);
    }
    template <class C, class U>
    static EventHandler Bind(const C* target, void (C::*method)(void*, U&) const) {
        return BindMember<const C, U, decltype(method)>(target, method);
    }

    // A free function; its address is its identity.
    static EventHandler Function(void (*function)(void*, T&)) {
        EventHandler handler;
        if (function) {
            handler.Store(function);
            handler.kind_ = Kind::Function;
            handler.invoke_ = [](const EventHandler& self, void* sender, T& e) {
                self.template Stored<void (*)(void*, T&)>()(sender, e);
            };
        }
        return handler;
    }

    // A small trivially copyable callable (a lambda capturing a few pointers) whose identity is
    // `key`: handlers with the same key are equal. A null key makes a null handler.
    template <class F>
    static EventHandler Lambda(const void* key, F callable) {
        static_assert(std::is_trivially_copyable_v<F> && sizeof(F) <= kStorage && alignof(F) <= alignof(void*),
                      "capture at most two pointers, by value");
        EventHandler handler;
        if (key) {
            handler.Store(callable);
            handler.target_ = key;
            handler.kind_ = Kind::Lambda;
            handler.invoke_ = [](const EventHandler& self, void* sender, T& e) {
                // The bytes were copied from an F, which is trivially copyable: they are an F.
                (*std::launder(reinterpret_cast<const F*>(self.storage_)))(sender, e);
            };
        }
        return handler;
    }

    explicit operator bool() const { return invoke_ != nullptr; }
    void operator()(void* sender, T& e) const { invoke_(*this, sender, e); }

    friend bool operator==(const EventHandler& a, const EventHandler& b) {
        if (a.kind_ != b.kind_ || a.target_ != b.target_) {
            return false;
        }
        return a.kind_ == Kind::Lambda || std::memcmp(a.storage_, b.storage_, kStorage) == 0;
    }

private:
    enum class Kind : unsigned char { None, Member, Function, Lambda };
    static constexpr std::size_t kStorage = 2 * sizeof(void*);
    using Invoke = void (*)(const EventHandler&, void*, T&);

    template <class C, class U, class Method>
    static EventHandler BindMember(C* target, Method method) {
        static_assert(std::is_base_of_v<U, T> || std::is_base_of_v<T, U>,
                      "the handler's argument type is related to the pool's");
        static_assert(sizeof(Method) <= kStorage);
        EventHandler handler;
        if (target && method) {
            handler.Store(method);
            handler.target_ = target;
            handler.kind_ = Kind::Member;
            handler.invoke_ = [](const EventHandler& self, void* sender, T& e) {
                C* object = static_cast<C*>(const_cast<void*>(self.target_));
                const Method m = self.template Stored<Method>();
                if constexpr (std::is_base_of_v<U, T>) {
                    (object->*m)(sender, e);
                } else if (U* typed = dynamic_cast<U*>(&e)) {
                    (object->*m)(sender, *typed);
                }
            };
        }
        return handler;
    }

    template <class V>
    void Store(const V& value) {
        std::memcpy(storage_, &value, sizeof(V));
    }
    template <class V>
    V Stored() const {
        V value;
        std::memcpy(static_cast<void*>(&value), storage_, sizeof(V));
        return value;
    }

    alignas(void*) unsigned char storage_[kStorage] = {};
    // For members the object (a const one is only called through a const method), for lambdas the
    // identity key.
    const void* target_ = nullptr;
    Invoke invoke_ = nullptr;
    Kind kind_ = Kind::None;
};

}  // namespace framework

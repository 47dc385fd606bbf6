#pragma once

#include <cstddef>
#include <cstring>
#include <new>
#include <type_traits>

namespace framework {

// A small copyable callable with an identity, for listener lists that unsubscribe by value: two
// callbacks made separately from the same object and member function (or the same free function,
// or the same lambda key) compare equal. A default-made callback is empty. Nothing is allocated.
template <class... Args>
class BoundCallback {
public:
    using Invoke = void (*)(const BoundCallback&, Args...);

    BoundCallback() = default;

    // `method` of `target`, called through `invoke`, which reads both back with Target<C>() and
    // Stored<Method>() (callers with their own dispatch rules, such as typed event handlers).
    template <class C, class Method>
    static BoundCallback Member(C* target, Method method, Invoke invoke) {
        static_assert(sizeof(Method) <= kStorage);
        BoundCallback callback;
        if (target && method) {
            callback.Store(method);
            callback.target_ = target;
            callback.kind_ = Kind::Member;
            callback.invoke_ = invoke;
        }
        return callback;
    }

    // `method` of `target`, called with the arguments as they come.
    template <class C, class Method>
    static BoundCallback Bind(C* target, Method method) {
        return Member(target, method, [](const BoundCallback& self, Args... args) {
            (self.template Target<C>()->*self.template Stored<Method>())(args...);
        });
    }

    // A free function; its address is its identity.
    static BoundCallback Function(void (*function)(Args...)) {
        BoundCallback callback;
        if (function) {
            callback.Store(function);
            callback.kind_ = Kind::Function;
            callback.invoke_ = [](const BoundCallback& self, Args... args) {
                self.template Stored<void (*)(Args...)>()(args...);
            };
        }
        return callback;
    }

    // A small trivially copyable callable (a lambda capturing a few pointers) whose identity is
    // `key`: callbacks with the same key are equal. A null key makes an empty callback.
    template <class F>
    static BoundCallback Lambda(const void* key, F callable) {
        static_assert(std::is_trivially_copyable_v<F> && sizeof(F) <= kStorage && alignof(F) <= alignof(void*),
                      "capture at most two pointers, by value");
        BoundCallback callback;
        if (key) {
            callback.Store(callable);
            callback.target_ = key;
            callback.kind_ = Kind::Lambda;
            callback.invoke_ = [](const BoundCallback& self, Args... args) {
                // The bytes were copied from an F, which is trivially copyable: they are an F.
                (*std::launder(reinterpret_cast<const F*>(self.storage_)))(args...);
            };
        }
        return callback;
    }

    explicit operator bool() const { return invoke_ != nullptr; }
    void operator()(Args... args) const { invoke_(*this, args...); }

    friend bool operator==(const BoundCallback& a, const BoundCallback& b) {
        if (a.kind_ != b.kind_ || a.target_ != b.target_) {
            return false;
        }
        return a.kind_ == Kind::Lambda || std::memcmp(a.storage_, b.storage_, kStorage) == 0;
    }

    // For member callbacks: the object (a const one is only called through a const method).
    template <class C>
    C* Target() const {
        return static_cast<C*>(const_cast<void*>(target_));
    }
    template <class V>
    V Stored() const {
        V value;
        std::memcpy(static_cast<void*>(&value), storage_, sizeof(V));
        return value;
    }

private:
    enum class Kind : unsigned char { None, Member, Function, Lambda };
    static constexpr std::size_t kStorage = 2 * sizeof(void*);

    template <class V>
    void Store(const V& value) {
        static_assert(sizeof(V) <= kStorage);
        std::memcpy(storage_, &value, sizeof(V));
    }

    alignas(void*) unsigned char storage_[kStorage] = {};
    const void* target_ = nullptr;  // the object of a member callback, the key of a lambda
    Invoke invoke_ = nullptr;
    Kind kind_ = Kind::None;
};

}  // namespace framework

#pragma once

#include <cstddef>
#include <cstring>
#include <new>
#include <type_traits>

namespace engine {
class Rigidbody;
}

namespace game {

// A contact listener: called with the dispatcher's rigid body and the contact (the other collider for
// triggers, the collision record for collisions). A small copyable value with an identity: callbacks
// made separately from the same object and member function are equal, so a listener unregisters
// with a freshly made one. A default-made callback is empty.
template <class Contact>
class ContactCallback {
public:
    ContactCallback() = default;

    template <class C>
    static ContactCallback Bind(C* target, void (C::*method)(engine::Rigidbody*, Contact)) {
        ContactCallback callback;
        if (target && method) {
            callback.Store(method);
            callback.target_ = target;
            callback.kind_ = Kind::Member;
            callback.invoke_ = [](const ContactCallback& self, engine::Rigidbody* body, Contact contact) {
                C* object = static_cast<C*>(const_cast<void*>(self.target_));
                (object->*self.template Stored<decltype(method)>())(body, contact);
            };
        }
        return callback;
    }

    // A free function; its address is its identity.
    static ContactCallback Function(void (*function)(engine::Rigidbody*, Contact)) {
        ContactCallback callback;
        if (function) {
            callback.Store(function);
            callback.kind_ = Kind::Function;
            callback.invoke_ = [](const ContactCallback& self, engine::Rigidbody* body, Contact contact) {
                self.template Stored<void (*)(engine::Rigidbody*, Contact)>()(body, contact);
            };
        }
        return callback;
    }

    // A small trivially copyable callable whose identity is `key`.
    template <class F>
    static ContactCallback Lambda(const void* key, F callable) {
        static_assert(std::is_trivially_copyable_v<F> && sizeof(F) <= kStorage && alignof(F) <= alignof(void*),
                      "capture at most two pointers, by value");
        ContactCallback callback;
        if (key) {
            callback.Store(callable);
            callback.target_ = key;
            callback.kind_ = Kind::Lambda;
            callback.invoke_ = [](const ContactCallback& self, engine::Rigidbody* body, Contact contact) {
                (*std::launder(reinterpret_cast<const F*>(self.storage_)))(body, contact);
            };
        }
        return callback;
    }

    explicit operator bool() const { return invoke_ != nullptr; }
    void operator()(engine::Rigidbody* body, Contact contact) const { invoke_(*this, body, contact); }

    friend bool operator==(const ContactCallback& a, const ContactCallback& b) {
        if (a.kind_ != b.kind_ || a.target_ != b.target_) {
            return false;
        }
        return a.kind_ == Kind::Lambda || std::memcmp(a.storage_, b.storage_, kStorage) == 0;
    }

private:
    enum class Kind : unsigned char { None, Member, Function, Lambda };
    static constexpr std::size_t kStorage = 2 * sizeof(void*);
    using Invoke = void (*)(const ContactCallback&, engine::Rigidbody*, Contact);

    template <class V>
    void Store(const V& value) {
        static_assert(sizeof(V) <= kStorage);
        std::memcpy(storage_, &value, sizeof(V));
    }
    template <class V>
    V Stored() const {
        V value;
        std::memcpy(static_cast<void*>(&value), storage_, sizeof(V));
        return value;
    }

    alignas(void*) unsigned char storage_[kStorage] = {};
    const void* target_ = nullptr;
    Invoke invoke_ = nullptr;
    Kind kind_ = Kind::None;
};

}  // namespace game

#pragma once

#include <cstddef>
#include <type_traits>
#include <typeindex>
#include <typeinfo>

#include "engine/memory/BlockPool.h"

namespace framework {

// A small record that is recycled through the ReferencePool instead of being freed.
class IReference : public engine::PooledObject {
public:
    IReference() = default;
    // A copy is a new object: it has not been handed out by the pool.
    IReference(const IReference&) {}
    IReference& operator=(const IReference&) { return *this; }
    virtual ~IReference() = default;

    // Puts the object back to its empty state; called when it returns to the pool.
    virtual void Clear() = 0;

private:
    friend class ReferencePool;
    bool inUse_ = false;  // handed out by the pool and not yet released
};

// Per-type free lists. Acquire<T>() hands out a free T (a new one when the list is empty);
// Release() clears an object and puts it back on the list of its exact type. In steady state
// nothing is allocated. Thread-safe.
class ReferencePool {
public:
    template <class T>
    static T* Acquire() {
        static_assert(std::is_base_of_v<IReference, T>, "pooled types derive from framework::IReference");
        static_assert(!std::is_abstract_v<T>, "pooled types are concrete");
        if (IReference* reused = TakeFree(typeid(T))) {
            return static_cast<T*>(reused);
        }
        T* created = new T();
        AddCreated(typeid(T), created);
        return created;
    }

    // Clears `reference` and returns it to its type's list; null is ignored. Raises
    // GameFrameworkException when the object's type was never acquired, or when the object is not
    // out of the pool (released twice, or made without Acquire); the object is then left alone.
    static void Release(IReference* reference);

    // Free objects of T waiting in the pool.
    template <class T>
    static std::size_t UnusedCount() {
        return Counts(typeid(T)).unused;
    }
    // Objects of T handed out and not yet released.
    template <class T>
    static std::size_t UsingCount() {
        return Counts(typeid(T)).using_;
    }
    // Acquire<T>() calls since the last reset.
    template <class T>
    static std::size_t AcquiredCount() {
        return Counts(typeid(T)).acquired;
    }
    // Release() calls for T objects since the last reset.
    template <class T>
    static std::size_t ReleasedCount() {
        return Counts(typeid(T)).released;
    }
    // Ts made with new since the last reset.
    template <class T>
    static std::size_t CreatedCount() {
        return Counts(typeid(T)).created;
    }

    // Frees every object waiting in the pool and forgets every type. Objects still handed out stay
    // their holders'; releasing one afterwards is the "never acquired" error.
    static void ClearAll();

    struct TypeCounts {
        std::size_t unused = 0;
        std::size_t using_ = 0;
        std::size_t acquired = 0;
        std::size_t released = 0;
        std::size_t created = 0;
    };
    static TypeCounts Counts(std::type_index type);

private:
    static IReference* TakeFree(std::type_index type);
    static void AddCreated(std::type_index type, IReference* created);
};

}  // namespace framework

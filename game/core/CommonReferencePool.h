#pragma once

#include <cstddef>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

namespace game {

// Per-type free lists of plain objects. Get<T>() hands out an object the caller owns until it gives
// it back with Release(); the pool owns what sits in its lists and frees them on a global reset.
// A list is keyed by the object's exact (dynamic) type.
class CommonReferencePool {
public:
    template <class T>
    static T* Get() {
        static_assert(!std::is_abstract_v<T>, "pooled objects are concrete types");
        FreeList& list = ListFor(typeid(T), &DeleteAs<T>);
        if (!list.objects.empty()) {
            void* object = list.objects.back();
            list.objects.pop_back();
            return static_cast<T*>(object);
        }
        return new T();
    }

    // Gives `object` back to the list of its exact type. Raises GameLogicException "release object
    // <short type name> is not get from pool" when that type was never pooled; the object then
    // stays the caller's. Null is ignored. An object already in its list is not added twice, so
    // no object is ever handed out to two holders or freed twice.
    template <class T>
    static void Release(T* object) {
        if (!object) {
            return;
        }
        if constexpr (std::is_polymorphic_v<T>) {
            // Lists hold the most-derived address, the one Get<Exact>() handed out.
            ReleaseErased(typeid(*object), dynamic_cast<void*>(object));
        } else {
            ReleaseErased(typeid(T), object);
        }
    }

    // Number of free objects of type T; 0 when T was never pooled.
    template <class T>
    static std::size_t FreeCount() {
        return FreeCountOf(typeid(T));
    }

    // Frees every pooled object and forgets every list.
    static void Reset();

private:
    using Deleter = void (*)(void*);
    struct FreeList {
        Deleter deleter = nullptr;
        std::vector<void*> objects;
    };

    template <class T>
    static void DeleteAs(void* object) {
        delete static_cast<T*>(object);
    }

    static std::unordered_map<std::type_index, FreeList>& AllLists();
    static FreeList& ListFor(std::type_index type, Deleter deleter);
    static void ReleaseErased(const std::type_info& type, void* object);
    static std::size_t FreeCountOf(std::type_index type);
};

}  // namespace game

#pragma once

#include <algorithm>
#include <memory>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/jobs/NativeArray.h"

namespace game {

// The unmanaged arrays one entity handed to the physics or job system, so that all of them are freed
// with the entity. Arrays are not reused: the pool only remembers what it allocated.
class EntityNativeArrayPool {
public:
    EntityNativeArrayPool() = default;
    EntityNativeArrayPool(const EntityNativeArrayPool&) = delete;
    EntityNativeArrayPool& operator=(const EntityNativeArrayPool&) = delete;
    ~EntityNativeArrayPool() { ReleaseAll(); }

    // A new zero-cleared array of `count` elements, owned by the pool until released.
    template <class T>
    engine::NativeArray<T>* Get(int count) {
        auto& arrays = PoolOf<T>(true)->arrays;
        arrays.push_back(std::make_unique<engine::NativeArray<T>>(count));
        return arrays.back().get();
    }

    // Frees `array` when the pool holds it. Any other pointer (null, never pooled, or already freed by
    // ReleaseAll, as an element hidden after its segment at shutdown hands back) is only compared,
    // never touched. A released array's pointer becomes invalid.
    template <class T>
    void Release(engine::NativeArray<T>* array) {
        GenericPool<T>* pool = PoolOf<T>(false);
        if (!array || !pool) {
            return;
        }
        auto& arrays = pool->arrays;
        auto it = std::find_if(arrays.begin(), arrays.end(), [array](const auto& a) { return a.get() == array; });
        if (it != arrays.end()) {
            arrays.erase(it);
        }
    }

    // Frees every recorded array.
    void ReleaseAll() {
        for (auto& [type, pool] : pools_) {
            pool->ReleaseAll();
        }
    }

    // Arrays of T currently recorded.
    template <class T>
    int Count() const {
        auto it = pools_.find(typeid(T));
        return it == pools_.end() ? 0 : static_cast<int>(static_cast<GenericPool<T>&>(*it->second).arrays.size());
    }

private:
    struct GenericPoolBase {
        virtual ~GenericPoolBase() = default;
        virtual void ReleaseAll() = 0;
    };
    template <class T>
    struct GenericPool final : GenericPoolBase {
        std::vector<std::unique_ptr<engine::NativeArray<T>>> arrays;
        void ReleaseAll() override { arrays.clear(); }
    };

    template <class T>
    GenericPool<T>* PoolOf(bool create) {
        auto it = pools_.find(typeid(T));
        if (it == pools_.end()) {
            if (!create) {
                return nullptr;
            }
            it = pools_.emplace(typeid(T), std::make_unique<GenericPool<T>>()).first;
        }
        return static_cast<GenericPool<T>*>(it->second.get());
    }

    std::unordered_map<std::type_index, std::unique_ptr<GenericPoolBase>> pools_;
};

}  // namespace game

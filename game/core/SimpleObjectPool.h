#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

#include "game/core/ArgumentExceptions.h"

namespace game {

// A pool of reusable objects of a handle type T (a pointer, usually to a scene object), built from
// four callbacks. The pool never owns or frees what T points to: onDispose is where holders free it.
// Not thread-safe; main thread only.
template <class T>
class SimpleObjectPool {
public:
    using Create = std::function<T()>;
    using Action = std::function<void(T)>;

    // onInstantiate is required (ArgumentNullException "onInstantiate" otherwise).
    explicit SimpleObjectPool(Create onInstantiate, Action onGet = nullptr, Action onRelease = nullptr,
                              Action onDispose = nullptr)
        : onInstantiate(std::move(onInstantiate)),
          onGet(std::move(onGet)),
          onRelease(std::move(onRelease)),
          onDispose(std::move(onDispose)) {
        if (!this->onInstantiate) {
            throw ArgumentNullException("onInstantiate");
        }
    }
    SimpleObjectPool(const SimpleObjectPool&) = delete;
    SimpleObjectPool& operator=(const SimpleObjectPool&) = delete;
    SimpleObjectPool(SimpleObjectPool&&) noexcept = default;
    SimpleObjectPool& operator=(SimpleObjectPool&&) noexcept = default;
    // Does not dispose: the callbacks may point at things already gone. Call Dispose() first.
    ~SimpleObjectPool() = default;

    // The last freed object, or a new one; onGet runs on it in both cases.
    T Spawn() {
        if (!freeObjectList.empty()) {
            T object = std::move(freeObjectList.back());
            freeObjectList.pop_back();
            obtainedObjectSet.push_back(object);
            if (onGet) onGet(object);
            return object;
        }
        T object = onInstantiate();
        if (onGet) onGet(object);
        obtainedObjectSet.push_back(object);
        return object;
    }

    // Null and objects not currently handed out by this pool (never spawned here, or already
    // released) are ignored, so the free stack never holds an object twice.
    void Release(T object) {
        if (IsNull(object)) {
            return;
        }
        auto it = std::find(obtainedObjectSet.begin(), obtainedObjectSet.end(), object);
        if (it == obtainedObjectSet.end()) {
            return;
        }
        if (onRelease) onRelease(object);
        obtainedObjectSet.erase(it);
        freeObjectList.push_back(std::move(object));
    }

    // Releases every handed-out object, in the order they were handed out.
    void ReleaseAllObtainedObjects() {
        std::vector<T> obtained = std::move(obtainedObjectSet);
        obtainedObjectSet.clear();
        for (T& object : obtained) {
            if (onRelease) onRelease(object);
            freeObjectList.push_back(std::move(object));
        }
    }

    // onDispose on every free object (stack order, bottom first), then on every handed-out one;
    // both containers end empty.
    void Dispose() {
        std::vector<T> freeObjects = std::move(freeObjectList);
        std::vector<T> obtained = std::move(obtainedObjectSet);
        freeObjectList.clear();
        obtainedObjectSet.clear();
        if (!onDispose) {
            return;
        }
        for (T& object : freeObjects) onDispose(object);
        for (T& object : obtained) onDispose(object);
    }

    std::size_t FreeCount() const { return freeObjectList.size(); }
    std::size_t ObtainedCount() const { return obtainedObjectSet.size(); }
    const std::vector<T>& FreeObjectList() const { return freeObjectList; }
    // Handed-out objects in the order they were handed out.
    const std::vector<T>& ObtainedObjectSet() const { return obtainedObjectSet; }

private:
    static bool IsNull(const T& object) {
        if constexpr (requires { object == nullptr; }) {
            return object == nullptr;
        } else {
            return false;
        }
    }

    Create onInstantiate;
    Action onGet;
    Action onRelease;
    Action onDispose;
    std::vector<T> freeObjectList;     // stack: the last freed is spawned first
    std::vector<T> obtainedObjectSet;  // small pools: a vector keeps the hand-out order
};

}  // namespace game

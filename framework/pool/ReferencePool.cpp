/*
 * Keeps recycled objects in one free list per exact type, all behind a single mutex. An acquire
 * first tries to take a free object and otherwise registers a newly made one; a release marks the
 * object as returned, clears it with the mutex free, then locks again to list it. The in-use flag
 * and the using count change together under the lock. The pool owns only the listed objects; its
 * destructor and ClearAll() do not touch those handed out.
 */
#include "framework/pool/ReferencePool.h"

#include <mutex>
#include <unordered_map>
#include <vector>

#include "engine/core/GlobalState.h"
#include "framework/core/GameFrameworkException.h"
#include "framework/core/TypeName.h"

namespace framework {
namespace {

// Pooled, like the records: a type first met in a race (an event of the finish) takes no memory
// from the system.
struct Collection {
    engine::PooledVector<IReference*> free;
    ReferencePool::TypeCounts counts;
};

using Collections = std::unordered_map<std::type_index, Collection, std::hash<std::type_index>, std::equal_to<>,
                                       engine::PoolAllocator<std::pair<const std::type_index, Collection>>>;

struct Pool {
    std::mutex mutex;
    Collections collections;

    ~Pool() {
        for (auto& [type, collection] : collections) {
            for (IReference* reference : collection.free) {
                delete reference;
            }
        }
    }
};

Pool& State() {
    static Pool pool;
    return pool;
}

// After the game and the scene objects have given their records back.
engine::GlobalResetRegistrar resetPool(engine::ResetOrder::Framework, [] { ReferencePool::ClearAll(); });

}  // namespace

// Takes the most recently returned object; null makes Acquire() construct one, outside the lock.
IReference* ReferencePool::TakeFree(std::type_index type) {
    Pool& pool = State();
    std::lock_guard lock(pool.mutex);
    auto it = pool.collections.find(type);
    if (it == pool.collections.end() || it->second.free.empty()) {
        return nullptr;
    }
    Collection& collection = it->second;
    IReference* reference = collection.free.back();
    collection.free.pop_back();
    --collection.counts.unused;
    ++collection.counts.acquired;
    ++collection.counts.using_;
    reference->inUse_ = true;
    return reference;
}

void ReferencePool::AddCreated(std::type_index type, IReference* created) {
    Pool& pool = State();
    std::lock_guard lock(pool.mutex);
    // operator[] creates the entry for a type's first object, and Release() recognises the type by
    // that entry. Acquiring, releasing and again acquiring one object ends with created 1,
    // acquired 2, released 1, using 1 and unused 0.
    ReferencePool::TypeCounts& counts = pool.collections[type].counts;
    ++counts.created;
    ++counts.acquired;
    ++counts.using_;
    created->inUse_ = true;
}

void ReferencePool::Release(IReference* reference) {
    if (!reference) {
        return;
    }
    // The dynamic type, so a release through a base pointer still reaches the list Acquire() takes
    // from.
    const std::type_info& type = typeid(*reference);
    Pool& pool = State();
    {
        std::lock_guard lock(pool.mutex);
        auto it = pool.collections.find(std::type_index(type));
        if (it == pool.collections.end()) {
            throw GameFrameworkException("Reference type '" + TypeName(type) + "' was never acquired from the pool.");
        }
        if (!reference->inUse_) {
            throw GameFrameworkException("Reference '" + TypeName(type) +
                                         "' is not in use: it was released already or not acquired from the pool.");
        }
        // Dropped before Clear() runs, so a nested release of the same object raises instead of
        // listing it twice.
        reference->inUse_ = false;
        --it->second.counts.using_;
        ++it->second.counts.released;
    }
    // Outside the lock: Clear() may release records of its own.
    try {
        reference->Clear();
    } catch (...) {
        delete reference;  // half-cleared: never hand it out again
        throw;
    }
    std::lock_guard lock(pool.mutex);
    // Looked up again because the lock was let go: ClearAll() may have emptied the map meanwhile,
    // leaving the earlier iterator invalid. operator[] then makes a fresh entry.
    Collection& collection = pool.collections[std::type_index(type)];
    collection.free.push_back(reference);
    ++collection.counts.unused;
}

ReferencePool::TypeCounts ReferencePool::Counts(std::type_index type) {
    Pool& pool = State();
    std::lock_guard lock(pool.mutex);
    auto it = pool.collections.find(type);
    return it == pool.collections.end() ? TypeCounts{} : it->second.counts;
}

void ReferencePool::ClearAll() {
    Pool& pool = State();
    Collections dropped;
    {
        std::lock_guard lock(pool.mutex);
        // Swapping the map out lets the deletes run without the lock, so a destructor may use the
        // pool.
        dropped.swap(pool.collections);
    }
    for (auto& [type, collection] : dropped) {
        for (IReference* reference : collection.free) {
            delete reference;
        }
    }
}

}  // namespace framework

#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <mutex>
#include <vector>

namespace engine {

// Memory blocks that are reused instead of given back: free lists of power-of-two sizes, filled
// from slabs of spare room. Once a level has run a little, objects and containers that come and go
// (vehicle parts, contact caches, short-lived lists) only take back blocks freed before; what is new
// is cut from room reserved at level load. Nothing returns to the system while the pool lives.
// Blocks are 16-byte aligned. Thread-safe.
class BlockPool {
public:
    BlockPool() = default;
    ~BlockPool();
    BlockPool(const BlockPool&) = delete;
    BlockPool& operator=(const BlockPool&) = delete;

    void* Allocate(std::size_t bytes);
    // A block of this pool, or null.
    void Release(void* block) noexcept;
    // Makes sure `bytes` of spare room are ready for blocks never asked for before.
    void Reserve(std::size_t bytes);
    // Times the pool took memory from operator new: slabs, and blocks too large to cut from one.
    long SystemAllocations() const { return systemAllocations_.load(std::memory_order_relaxed); }

    // The pool of the engine's and game's own pooled objects and containers (see PoolAllocator).
    // Never freed: objects in it may outlive every static.
    static BlockPool& Shared();

private:
    struct FreeBlock;
    struct Slab;
    static constexpr int kClasses = 40;

    std::byte* Cut(std::size_t blockBytes);
    void AddSlab(std::size_t bytes);

    std::mutex mutex_;
    std::array<FreeBlock*, kClasses> freeLists_{};
    Slab* slabs_ = nullptr;
    std::byte* spare_ = nullptr;
    std::size_t spareBytes_ = 0;
    std::atomic<long> systemAllocations_{0};
};

// A standard allocator over the shared block pool, for containers that grow and shrink in frames.
template <class T>
struct PoolAllocator {
    using value_type = T;

    PoolAllocator() noexcept = default;
    template <class U>
    PoolAllocator(const PoolAllocator<U>& /*other*/) noexcept {}  // NOLINT(google-explicit-constructor)

    T* allocate(std::size_t n) {
        // The element's own size, also when the element is a pointer.
        return static_cast<T*>(BlockPool::Shared().Allocate(n * sizeof(T)));  // NOLINT(bugprone-sizeof-expression)
    }
    void deallocate(T* p, std::size_t /*n*/) noexcept { BlockPool::Shared().Release(p); }

    template <class U>
    bool operator==(const PoolAllocator<U>& /*other*/) const noexcept {
        return true;
    }
};

// A base for objects made and freed in frames (vehicle parts, event records): their memory comes
// from the shared block pool. Reached through several bases, it is still the one operator new.
class PooledObject {
public:
    static void* operator new(std::size_t bytes) { return BlockPool::Shared().Allocate(bytes); }
    static void operator delete(void* memory) noexcept { BlockPool::Shared().Release(memory); }

protected:
    PooledObject() = default;
    ~PooledObject() = default;
};

// A vector whose memory comes from the shared block pool.
template <class T>
using PooledVector = std::vector<T, PoolAllocator<T>>;

}  // namespace engine

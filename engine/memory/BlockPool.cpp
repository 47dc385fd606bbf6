#include "engine/memory/BlockPool.h"

#include <bit>
#include <new>

namespace engine {

namespace {

// Each block starts with its size class; the caller gets the room after it.
constexpr std::size_t kHeader = 16;
constexpr int kSmallestClass = 5;  // 32 bytes
// Spare room comes in slabs; blocks larger than a quarter of one are taken from the system apart.
constexpr std::size_t kSlabBytes = std::size_t{1} << 20;
constexpr std::size_t kLargestCut = kSlabBytes / 4;

int ClassOf(std::size_t bytes) {
    const std::size_t total = bytes + kHeader;
    const int bits = std::bit_width(total - 1);
    return bits < kSmallestClass ? kSmallestClass : bits;
}

}  // namespace

struct BlockPool::FreeBlock {
    FreeBlock* next;
};

// A slab keeps the one before it, so every slab stays reachable from the pool. Its size is a block
// header's, so the blocks cut after it keep the header's alignment with 32-bit pointers too (WebAssembly).
struct alignas(kHeader) BlockPool::Slab {
    Slab* previous;
    std::size_t bytes;
};

BlockPool::~BlockPool() {
    while (slabs_) {
        Slab* previous = slabs_->previous;
        ::operator delete (slabs_, std::align_val_t{kHeader});
        slabs_ = previous;
    }
    // Large blocks on the free lists were taken apart from the system.
    for (int c = 0; c < kClasses; ++c) {
        if ((std::size_t{1} << c) <= kLargestCut) {
            continue;
        }
        while (FreeBlock* block = freeLists_[c]) {
            freeLists_[c] = block->next;
            ::operator delete (block, std::align_val_t{kHeader});
        }
    }
}

BlockPool& BlockPool::Shared() {
    static BlockPool* pool = new BlockPool();
    return *pool;
}

void BlockPool::AddSlab(std::size_t bytes) {
    static_assert(sizeof(Slab) == kHeader);
    auto* slab = static_cast<Slab*>(::operator new (sizeof(Slab) + bytes, std::align_val_t{kHeader}));
    systemAllocations_.fetch_add(1, std::memory_order_relaxed);
    slab->previous = slabs_;
    slab->bytes = bytes;
    slabs_ = slab;
    spare_ = reinterpret_cast<std::byte*>(slab + 1);
    spareBytes_ = bytes;
}

std::byte* BlockPool::Cut(std::size_t blockBytes) {
    if (blockBytes > kLargestCut) {
        systemAllocations_.fetch_add(1, std::memory_order_relaxed);
        return static_cast<std::byte*>(::operator new (blockBytes, std::align_val_t{kHeader}));
    }
    if (spareBytes_ < blockBytes) {
        AddSlab(kSlabBytes);
    }
    std::byte* block = spare_;
    spare_ += blockBytes;
    spareBytes_ -= blockBytes;
    return block;
}

void* BlockPool::Allocate(std::size_t bytes) {
    const int sizeClass = ClassOf(bytes);
    if (sizeClass >= kClasses) {
        throw std::bad_alloc();
    }
    std::byte* block = nullptr;
    {
        const std::lock_guard lock(mutex_);
        if (FreeBlock* reused = freeLists_[sizeClass]) {
            freeLists_[sizeClass] = reused->next;
            block = reinterpret_cast<std::byte*>(reused);
        } else {
            block = Cut(std::size_t{1} << sizeClass);
        }
    }
    *reinterpret_cast<int*>(block) = sizeClass;
    return block + kHeader;
}

void BlockPool::Release(void* memory) noexcept {
    if (!memory) {
        return;
    }
    std::byte* block = static_cast<std::byte*>(memory) - kHeader;
    const int sizeClass = *reinterpret_cast<int*>(block);
    const std::lock_guard lock(mutex_);
    auto* freed = reinterpret_cast<FreeBlock*>(block);
    freed->next = freeLists_[sizeClass];
    freeLists_[sizeClass] = freed;
}

void BlockPool::Reserve(std::size_t bytes) {
    const std::lock_guard lock(mutex_);
    if (spareBytes_ < bytes) {
        AddSlab(bytes < kSlabBytes ? kSlabBytes : bytes);
    }
}

}  // namespace engine

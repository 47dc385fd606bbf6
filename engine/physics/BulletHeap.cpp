#include "engine/physics/BulletHeap.h"

#include <LinearMath/btAlignedAllocator.h>

#include "engine/memory/BlockPool.h"

namespace engine::bullet {

namespace {

BlockPool& Heap() {
    static BlockPool* heap = new BlockPool();  // never freed: Bullet objects may outlive every static
    return *heap;
}

void* Allocate(std::size_t bytes) {
    return Heap().Allocate(bytes);
}

void Release(void* memory) {
    Heap().Release(memory);
}

// Before main: no Bullet block may be freed here that came from elsewhere.
[[maybe_unused]] const bool installed = [] {
    btAlignedAllocSetCustom(Allocate, Release);
    return true;
}();

}  // namespace

void ReserveHeap(std::size_t bytes) {
    Heap().Reserve(bytes);
}

long HeapSystemAllocations() {
    return Heap().SystemAllocations();
}

}  // namespace engine::bullet

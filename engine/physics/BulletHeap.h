#pragma once

// Bullet's allocator: every block Bullet asks for comes from a block pool of its own (free lists of
// power-of-two sizes; a freed block goes back to its list, never to the system). Bodies joining and leaving the world,
// shapes rebuilt and contact caches refilled then only reuse memory once a level has run a little;
// what is new is cut from spare room made at level load. Installed before main, so every Bullet
// allocation of the process goes through it. Engine-internal: only engine/physics includes this.

#include <cstddef>

namespace engine::bullet {

// Makes sure `bytes` of spare room are ready for blocks never asked for before.
void ReserveHeap(std::size_t bytes);

// Times the heap took memory from operator new (spare room and blocks too large for it).
long HeapSystemAllocations();

}  // namespace engine::bullet

#pragma once

// The benchmarks' replacement of the global operator new: it counts every allocation of the process,
// on any thread, while counting is on (from the start). Linked into every benchmark program.
//
// With RACER_ALLOC_TRACE=1 in the environment it also records the call stack of each counted
// allocation, so that a benchmark can print where its steady frames allocate.

namespace bench {

// operator new calls counted so far.
long Allocations();

// Routes Bullet's allocator through here; its calls are counted apart, under the same switch.
void CountBulletAllocations();
long BulletAllocations();

// Turns counting on or off for every thread.
void SetCounting(bool on);

// Whether RACER_ALLOC_TRACE=1 asked for call stacks.
bool Tracing();

// Ends a frame's stacks: keeps them in the totals when `keep`, forgets them otherwise.
void EndFrameTrace(bool keep);

// Prints the kept stacks to stderr, most frequent first (addresses; resolve them with
// addr2line -f -C -e PROGRAM), and forgets them.
void PrintAllocationSites();

}  // namespace bench

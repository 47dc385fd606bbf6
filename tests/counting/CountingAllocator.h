#pragma once

// A replacement of the global operator new that counts every allocation of the process, on any
// thread, while counting is on (from the start). Linked into the benchmark programs and the
// allocation tests; Bullet's allocations reach it through the engine's Bullet heap, which takes
// its blocks from operator new.
//
// With RACER_ALLOC_TRACE=1 in the environment it also records the call stack of each counted
// allocation, so that a program can print where its frames allocate.

namespace counting {

// operator new calls counted so far.
long Allocations();

// Turns counting on or off for every thread.
void SetCounting(bool on);

// Whether RACER_ALLOC_TRACE=1 asked for call stacks.
bool Tracing();

// Ends a frame's stacks: keeps them in the totals when `keep`, forgets them otherwise.
void EndFrameTrace(bool keep);

// Prints the kept stacks to stderr, most frequent first (addresses; resolve them with
// addr2line -f -C -e PROGRAM), and forgets them.
void PrintAllocationSites();

}  // namespace counting

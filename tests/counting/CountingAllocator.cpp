/*
 * Replaces the global operator new and delete so that allocations can be counted and, on request,
 * traced to their call stacks. Each form of new ends in one of two allocating helpers, which count
 * first and then take memory from the C heap; each form of delete ends in one release function.
 * Traced stacks collect in a per-frame table until EndFrameTrace merges them into the totals or
 * drops them, and PrintAllocationSites reports and clears those totals.
 */
#include "CountingAllocator.h"

#include <execinfo.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// Both atomics are initialised at compile time, so an operator new called during static start-up
// finds them ready.
std::atomic<long> allocations{0};
std::atomic<bool> countingOn{true};

bool ReadTracing() {
    const char* trace = std::getenv("RACER_ALLOC_TRACE");
    return trace && std::strcmp(trace, "1") == 0;
}
// Allocations made before this is set (static start-up) are never traced.
const bool tracing = ReadTracing();

// Call stacks of counted allocations, in fixed tables so that recording allocates nothing: those of
// the frame being stepped, merged into the totals once the program knows the frame counts.
struct Site {
    // Stacks deeper than 24 calls are cut off there.
    std::array<void*, 24> frames{};
    int depth = 0;
    long count = 0;
};
// A count of 0 marks a free entry; used entries fill the table from the front without gaps.
std::array<Site, 4096> sites;
std::array<Site, 16384> frameSites;
std::atomic<int> frameSiteCount{0};
// Per thread, so an allocation made by backtrace() does not trace itself, while other threads go
// on recording.
thread_local bool inTrace = false;

void Trace() {
    if (!tracing || inTrace || frameSiteCount.load(std::memory_order_relaxed) >= static_cast<int>(frameSites.size())) {
        return;
    }
    // Job threads allocate too: each claims its own slot.
    const int slot = frameSiteCount.fetch_add(1, std::memory_order_relaxed);
    // Checked again because several threads can pass the first test together. If two of them see
    // 16383, one gets the last slot and the other gets 16384, which is out of range. Such an
    // allocation is still counted, only its stack is lost.
    if (slot >= static_cast<int>(frameSites.size())) {
        return;
    }
    inTrace = true;  // backtrace() may allocate the first time
    Site& probe = frameSites[slot];
    probe.depth = backtrace(probe.frames.data(), static_cast<int>(probe.frames.size()));
    probe.count = 1;
    inTrace = false;
}

void Count() {
    if (countingOn.load(std::memory_order_relaxed)) {
        allocations.fetch_add(1, std::memory_order_relaxed);
        Trace();
    }
}

void* Allocate(std::size_t size) noexcept {
    Count();
    // malloc(0) may return null, which the callers would take for running out of memory, so at
    // least one byte is requested.
    return std::malloc(size ? size : 1);
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment) noexcept {
    Count();
    const auto align = static_cast<std::size_t>(alignment);
    // Rounds the size up to a multiple of the alignment, as aligned_alloc traditionally requires:
    // 100 bytes at alignment 64 become 128, and 0 bytes become 64.
    return std::aligned_alloc(align, (std::max<std::size_t>(size, 1) + align - 1) / align * align);
}

// Out of line so the compiler does not pair the replaced operator new with free() and warn.
[[gnu::noinline]] void Release(void* p) noexcept {
    // free() accepts blocks from both malloc and aligned_alloc, so the delete forms need not tell
    // them apart.
    std::free(p);
}

}  // namespace

namespace counting {

long Allocations() {
    return allocations.load(std::memory_order_relaxed);
}

// The total is not reset; a caller measures a stretch by subtracting two readings of
// Allocations().
void SetCounting(bool on) {
    countingOn.store(on, std::memory_order_relaxed);
}

bool Tracing() {
    return tracing;
}

void EndFrameTrace(bool keep) {
    // The counter can run past the table when threads race for the last slots, hence the clamp.
    const int recorded = std::min(frameSiteCount.load(std::memory_order_relaxed), static_cast<int>(frameSites.size()));
    for (int i = 0; keep && i < recorded; ++i) {
        const Site& probe = frameSites[i];
        for (Site& site : sites) {
            // Reaching a free entry means the stack is new, and its copy starts with the count of
            // 1 set in Trace. When the table is full, a new stack finds no place and is dropped.
            if (site.count == 0) {
                site = probe;
                break;
            }
            if (site.depth == probe.depth && site.frames == probe.frames) {
                ++site.count;
                break;
            }
        }
    }
    // Rewinding the counter is enough to forget the frame, since the slots are overwritten by
    // later traces.
    frameSiteCount.store(0, std::memory_order_relaxed);
}

void PrintAllocationSites() {
    // Sorting by falling count also moves the free entries to the end, so the loop can stop at the
    // first one.
    std::sort(sites.begin(), sites.end(), [](const Site& a, const Site& b) { return a.count > b.count; });
    for (const Site& site : sites) {
        if (site.count == 0) {
            break;
        }
        std::fprintf(stderr, "--- %ld allocations from:\n", site.count);
        // The next call writes directly to the descriptor, so the heading is flushed to come out
        // before its addresses.
        std::fflush(stderr);
        backtrace_symbols_fd(site.frames.data(), site.depth, STDERR_FILENO);
    }
    sites = {};
}

}  // namespace counting

void* operator new(std::size_t size) {
    if (void* p = Allocate(size)) {
        return p;
    }
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    // Forwards to the single-object form, which does the counting, so an array is counted once.
    return operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    // The nothrow forms hand a null back to the caller instead of throwing.
    return Allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    if (void* p = AllocateAligned(size, alignment)) {
        return p;
    }
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return operator new(size, alignment);
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return AllocateAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return AllocateAligned(size, alignment);
}
void operator delete(void* p) noexcept {
    Release(p);
}
void operator delete[](void* p) noexcept {
    Release(p);
}
void operator delete(void* p, std::size_t) noexcept {
    Release(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    Release(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    Release(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    Release(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    Release(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    Release(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    // Size and alignment are ignored here, as free() needs neither; releases do not change the
    // count.
    Release(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    Release(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    Release(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    Release(p);
}

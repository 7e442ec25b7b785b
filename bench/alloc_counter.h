// Counts every heap allocation the process makes, for benchmarks that check a frame allocates nothing.
// Linking alloc_counter.cpp replaces the global operator new; malloc calls made directly by C libraries
// (SDL, Box2D's block allocator's own chunks) are not seen.
#pragma once
#include <cstdint>
#include <cstdio>

namespace sluice::bench {

// Allocations made through operator new since the process started, on every thread.
std::uint64_t AllocationCount();

// While tracing, each allocation's call stack is kept (the first few thousand distinct stacks), so that a
// benchmark can say where its frames allocate. Off by default: counting alone costs one atomic add.
void SetAllocationTrace(bool on);
// Remembers the stacks kept so far; a rollback forgets every stack kept since (a frame not to be counted).
void CheckpointAllocationTrace();
void RollbackAllocationTrace();
// Writes the kept stacks, most frequent first (at most `top`), symbolised as far as the executable's
// exported symbols allow, and forgets them.
void PrintAllocationTrace(std::FILE* out, int top);

}  // namespace sluice::bench

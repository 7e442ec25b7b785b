// Counts every heap allocation the process makes, for benchmarks that check a frame allocates nothing.
// Linking alloc_counter.cpp replaces the global operator new; malloc calls made directly by C libraries
// (SDL, Box2D's block allocator's own chunks) are not seen.
#pragma once
#include <cstdint>

namespace sluice::bench {

// Allocations made through operator new since the process started, on every thread.
std::uint64_t AllocationCount();

}  // namespace sluice::bench

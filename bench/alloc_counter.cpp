/*
 * Replaces the global new and delete operators with ones built on malloc and free, and counts each
 * call to new in an atomic. While tracing is on, Trace also files the caller's stack in a fixed
 * hash table, which needs no heap of its own. A checkpoint copies the table's counts, a rollback
 * puts them back, and printing sorts the used slots and then empties the table.
 */
#include "alloc_counter.h"

#include <execinfo.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {
std::atomic<std::uint64_t> allocations{0};

constexpr int kDepth = 12;
constexpr int kSkip = 2;  // Allocate and operator new
constexpr int kStacks = 4096;
struct Stack {
  std::array<void*, kDepth> frames{};
  int depth = 0;
  std::uint64_t count = 0;
};
// Also read on every allocation, so it is checked before any costly work.
std::atomic<bool> tracing{false};
std::array<std::uint64_t, kStacks> checkpoint{};
std::array<Stack, kStacks> stacks;  // open addressing by the frames' hash; the main thread only
// backtrace may itself allocate, which would enter Trace again through operator new; this flag
// stops that recursion on its thread.
thread_local bool insideTrace = false;

void Trace() {
  if (!tracing.load(std::memory_order_relaxed) || insideTrace) return;
  insideTrace = true;
  std::array<void*, kDepth + kSkip> frames{};
  // Room for kDepth + kSkip = 14 frames leaves up to 12 after the skip. The max guards against a
  // negative depth when fewer than two frames come back.
  const int depth = std::max(0, backtrace(frames.data(), static_cast<int>(frames.size())) - kSkip);
  std::uint64_t hash = 1469598103934665603ull;
  for (int i = 0; i < depth; ++i) hash = (hash ^ reinterpret_cast<std::uintptr_t>(frames[kSkip + i])) * 1099511628211ull;
  // Linear probing that wraps around: after slot 4095 comes slot 0. A zero count marks a free
  // slot. With the table full, a new stack is dropped, though `allocations` has still counted it.
  for (int probe = 0; probe < kStacks; ++probe) {
    Stack& s = stacks[(hash + probe) % kStacks];
    const bool same = s.depth == depth && std::equal(s.frames.begin(), s.frames.begin() + depth, frames.begin() + kSkip);
    if (s.count == 0 || same) {
      if (s.count == 0) {
        std::copy(frames.begin() + kSkip, frames.begin() + kSkip + depth, s.frames.begin());
        s.depth = depth;
      }
      ++s.count;
      break;
    }
  }
  insideTrace = false;
}

void* Allocate(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  Trace();
  // malloc(0) may return null, which would look like a failure, so an empty request asks for one
  // byte.
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t align) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  Trace();
  const std::size_t a = static_cast<std::size_t>(align);
  // The size is rounded up to a multiple of the alignment, as aligned_alloc traditionally
  // requires: 20 bytes at 16 become 35 / 16 * 16 = 32.
  if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
  throw std::bad_alloc();
}
}  // namespace

namespace sluice::bench {
std::uint64_t AllocationCount() { return allocations.load(std::memory_order_relaxed); }

void SetAllocationTrace(bool on) {
  if (on) {
    void* warm[1];
    backtrace(warm, 1);  // its first call loads libgcc, which allocates
  }
  tracing.store(on, std::memory_order_relaxed);
}

void CheckpointAllocationTrace() {
  for (int i = 0; i < kStacks; ++i) checkpoint[i] = stacks[i].count;
}

void RollbackAllocationTrace() {
  // Stacks first seen after the checkpoint return to zero, which frees their slots. Older entries
  // were placed before those slots were filled, so their probe chains stay whole. Printing doesn't
  // clear the checkpoint, so take a new one before rolling back again.
  for (int i = 0; i < kStacks; ++i) stacks[i].count = checkpoint[i];
}

void PrintAllocationTrace(std::FILE* out, int top) {
  // Off while printing, so allocations made here don't change the table being sorted.
  const bool was = tracing.exchange(false);
  std::array<Stack*, kStacks> order;
  int used = 0;
  for (Stack& s : stacks)
    if (s.count) order[used++] = &s;
  std::sort(order.begin(), order.begin() + used, [](const Stack* a, const Stack* b) { return a->count > b->count; });
  for (int i = 0; i < std::min(used, top); ++i) {
    std::fprintf(out, "%llu allocations at\n", static_cast<unsigned long long>(order[i]->count));
    char** names = backtrace_symbols(order[i]->frames.data(), order[i]->depth);
    for (int k = 0; names && k < order[i]->depth; ++k) std::fprintf(out, "    %s\n", names[k]);
    // backtrace_symbols returns one malloc block holding both pointers and text, so a single free
    // releases it.
    std::free(names);
  }
  for (Stack& s : stacks) s = Stack{};
  tracing.store(was);
}
}  // namespace sluice::bench

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, std::align_val_t a) { return AllocateAligned(size, a); }
void* operator new[](std::size_t size, std::align_val_t a) { return AllocateAligned(size, a); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
// Memory from aligned_alloc is also released with free, so the aligned forms need nothing special.
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

// Scratch buffers a step or a frame refills to a size that varies: they grow by doubling their capacity, so a
// size that creeps up frame by frame (a pour adding particles, a pool of liquid spreading) allocates a handful
// of times in a run instead of every frame (assign and a resize after a shrink allocate exactly what is asked).
#pragma once

#include <algorithm>
#include <type_traits>
#include <vector>

namespace sluice {

template <class T, class A>
void GrowScratch(std::vector<T, A>& v, size_t n) {
  if (n > v.capacity()) v.reserve(std::max(n, 2 * v.capacity()));
}
template <class T, class A>
void RefillScratch(std::vector<T, A>& v, size_t n, const std::type_identity_t<T>& value) {
  GrowScratch(v, n);
  v.assign(n, value);
}
template <class T, class A>
void ResizeScratch(std::vector<T, A>& v, size_t n) {
  GrowScratch(v, n);
  v.resize(n);
}

}  // namespace sluice

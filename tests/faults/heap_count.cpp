#include "heap_count.h"

#ifndef ZOV_LEAK_CHECKER
#include <atomic>
#include <cstdlib>
#include <new>

namespace zovtest {

namespace {
std::atomic<size_t> nLiveBlocks;
}

size_t LiveHeapBlocks() { return nLiveBlocks.load(); }

}  // namespace zovtest

// The other forms (arrays, nothrow, sized deletes) come to these two.
void* operator new(std::size_t cb) {
  void* p = std::malloc(cb ? cb : 1);
  if (!p) throw std::bad_alloc();
  zovtest::nLiveBlocks++;
  return p;
}

void operator delete(void* p) noexcept {
  if (!p) return;
  zovtest::nLiveBlocks--;
  std::free(p);
}

void operator delete(void* p, std::size_t) noexcept { operator delete(p); }

#endif

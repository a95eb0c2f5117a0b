/*
 * Tells whether memory is still held, through LeakSanitizer in a sanitized build and otherwise by
 * replacing global operator new and delete to count live blocks.
 */
#include "leak_check.h"

#ifdef ZOV_LEAK_CHECKER
#include <sanitizer/lsan_interface.h>
#else
#include <atomic>
#include <cstdlib>
#include <new>
#endif

namespace zovtest {

#ifdef ZOV_LEAK_CHECKER

bool NoLeaksFound() { return __lsan_do_recoverable_leak_check() == 0; }

#else

namespace {
std::atomic<size_t> nLiveBlocks;
}

size_t LiveHeapBlocks() { return nLiveBlocks.load(); }

#endif

}  // namespace zovtest

#ifndef ZOV_LEAK_CHECKER

// The other forms (arrays, nothrow, sized deletes) come to these two.
void* operator new(std::size_t cb) {
  // malloc(0) may return null, which the next line would take for exhaustion.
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

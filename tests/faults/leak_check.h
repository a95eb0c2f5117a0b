// How a test looks for memory the program keeps: in a sanitized build the
// leak checker finds blocks nothing points to any more; in a normal build
// the blocks of the C++ heap are counted, so that a structure that grows
// without end shows too (a handle table that grows in place does not: it
// stays one block).
#pragma once

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#define ZOV_LEAK_CHECKER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZOV_LEAK_CHECKER 1
#endif
#endif

namespace zovtest {

#ifdef ZOV_LEAK_CHECKER
// Runs the leak checker now; true when it found nothing.  A test's child
// process ends with _exit, which skips the checker's own run at exit.
bool NoLeaksFound();
#else
// Blocks from operator new not yet deleted.
size_t LiveHeapBlocks();
#endif

}  // namespace zovtest

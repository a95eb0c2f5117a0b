// In a build without the leak checker, the blocks of the C++ heap are
// counted, so that a structure that grows without end shows too (a handle
// table that grows in place does not: it stays one block).
#pragma once

#include <cstddef>

#include "leak_check.h"

namespace zovtest {

#ifndef ZOV_LEAK_CHECKER
// Blocks from operator new not yet deleted.
size_t LiveHeapBlocks();
#endif

}  // namespace zovtest

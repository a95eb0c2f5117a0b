// Counts of live memory blocks, for leak checks in tests.
#pragma once

#include <cstddef>
#include <vector>

#include "windows.h"

namespace wpl::kernel {

size_t LiveGlobalBlocks();
size_t LiveLocalBlocks();

// The live local blocks' handles, in number order.
std::vector<HANDLE> LiveLocalHandles();

// Makes the next allocations fail, to exercise out-of-memory paths:
// `nAllowed` more allocations succeed, then every one fails until reset
// with a negative value.
void SetAllocationLimit(long nAllowed);

}  // namespace wpl::kernel

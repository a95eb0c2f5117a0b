/*
 * Asks LeakSanitizer for a recoverable check, which lets the process continue.
 */
#include "leak_check.h"

#ifdef ZOV_LEAK_CHECKER
#include <sanitizer/lsan_interface.h>

namespace zovtest {

bool NoLeaksFound() { return __lsan_do_recoverable_leak_check() == 0; }

}  // namespace zovtest
#endif

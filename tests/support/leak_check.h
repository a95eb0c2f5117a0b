// Whether the build has the leak checker, and running it on demand: a
// test's child process ends with _exit, which skips the checker's own run
// at exit.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define ZOV_LEAK_CHECKER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZOV_LEAK_CHECKER 1
#endif
#endif

namespace zovtest {

#ifdef ZOV_LEAK_CHECKER
// Runs the leak checker now; true when it found nothing.
bool NoLeaksFound();
#endif

}  // namespace zovtest

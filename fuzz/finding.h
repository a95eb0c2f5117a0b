// How a fuzz target reports a property its input broke: one line on stderr,
// then an abort, which libFuzzer records as a finding together with the
// input.
#pragma once

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

[[noreturn]] __attribute__((format(printf, 1, 2))) inline void Finding(
    const char* pszFormat, ...) {
  std::fputs("finding: ", stderr);
  va_list args;
  va_start(args, pszFormat);
  std::vfprintf(stderr, pszFormat, args);
  va_end(args);
  std::fputc('\n', stderr);
  std::abort();
}

// Text handed back into a caller's buffer, as the text-returning functions
// and messages do it.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string_view>

namespace wpl::user {

// Copies as much of text as fits in cchMax bytes with a terminating zero;
// the bytes copied.  A buffer of 0 bytes gets nothing.
inline size_t CopyToBuffer(std::string_view text, char* dst, size_t cchMax) {
  if (!dst || cchMax == 0) return 0;
  const size_t n = std::min(text.size(), cchMax - 1);
  std::memcpy(dst, text.data(), n);
  dst[n] = '\0';
  return n;
}

}  // namespace wpl::user

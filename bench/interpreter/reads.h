// How both terminals take a stream: in reads of one size, as a terminal
// reads its line.  libvterm also needs it, since it copies a whole write
// onto its stack; its painter draws once per read when told to.
#pragma once

#include <cstddef>
#include <string_view>

namespace zovbench {

constexpr size_t kReadBytes = 4096;

template <class Screen>
void FeedInReads(Screen& screen, std::string_view bytes) {
  for (size_t at = 0; at < bytes.size(); at += kReadBytes)
    screen.Feed(bytes.substr(at, kReadBytes));
}

}  // namespace zovbench

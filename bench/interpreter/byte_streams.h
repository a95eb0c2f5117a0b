// The host byte streams the interpreters are measured on, built the same on
// every machine: a fixed generator, no clock, no files.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zovbench {

constexpr size_t kStreamBytes = 16 * 1024 * 1024;

struct ByteStream {
  std::string_view name;
  std::string (*make)(size_t bytes);
  // Whether both terminals end it with the same screen.  The streams of
  // lines go on past the last row, where the other terminal scrolls and
  // this one goes back to the top.
  bool sameScreen;
};

// Lines of words up to 79 characters, each ended by CR LF.
std::string PlainText(size_t bytes);
// The same lines in whole screens that never scroll (each erased past its
// text), which both terminals draw alike.
std::string PlainTextScreens(size_t bytes);
// Lines of at most a few characters: mostly CR LF.
std::string CrLfHeavy(size_t bytes);
// Those lines in whole screens that never scroll.
std::string CrLfScreens(size_t bytes);
// A host painting forms: cursor positions, fields in reverse video, erased
// line ends, single steps right, up and back.
std::string CursorAndReverse(size_t bytes);
// The demonstration host's sign-on screen, again and again.
std::string SignOnScreens(size_t bytes);

// Every stream, in the order reports list them.
const std::vector<ByteStream>& ByteStreams();

}  // namespace zovbench

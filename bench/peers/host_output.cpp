#include "host_output.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "headless_terminal.h"
#include "host_lines.h"

namespace peers {
namespace {

// Where the terminals park the cursor: below the painted rows, so that no
// cursor or caret covers a checked cell.
constexpr const char kParkCursor[] = "\033[25;1H";

std::string ReversedCellAt(int row, int col) {
  char sz[32];
  snprintf(sz, sizeof sz, "\033[%d;%dH\033[7m \033[0m", row + 1, col + 1);
  return sz;
}

std::string LastScreen() {
  std::string bytes = "\033[2J";
  for (int row = 0; row < kRows; row++) {
    for (int col = 0; col < kCols; col++) {
      if (Reversed(row, col)) bytes += ReversedCellAt(row, col);
    }
  }
  return bytes + kParkCursor;
}

}  // namespace

bool Reversed(int row, int col) {
  if (row == 0 || col == 0) return row == 0 && col == 0;
  return (row * 5 + col * 3 + (row * col) % 7) % 4 == 0;
}

int EchoColumn(int press) {
  std::vector<int> plain;
  for (int col = 1; col < kCols; col++) {
    if (!Reversed(kEchoRow, col)) plain.push_back(col);
  }
  return plain[size_t(press) % plain.size()];
}

std::string Echo(int press) {
  std::string bytes;
  // The cell of the press before goes back to plain, so that a column
  // taken again changes again.
  if (press > 0) {
    char sz[32];
    snprintf(sz, sizeof sz, "\033[%d;%dH ", kEchoRow + 1,
             EchoColumn(press - 1) + 1);
    bytes = sz;
  }
  return bytes + ReversedCellAt(kEchoRow, EchoColumn(press)) + kParkCursor;
}

std::string RecordHostOutput(size_t floodBytes, HeadlessTerminal& reference,
                             std::string& why) {
  zovbench::HostLines lines;
  std::string bytes;
  bytes.reserve(floodBytes + 8192);
  // Chunks of uneven size, as reads from a line come, so that the model is
  // looked at in the middle of sequences too.
  auto send = [&](size_t n) {
    const std::string_view chunk = lines.Peek(n);
    reference.Feed(chunk);
    bytes += chunk;
    lines.Sent(n);
    return lines.ScreenMatches(why);
  };
  unsigned seed = 1;
  while (bytes.size() < floodBytes) {
    seed = seed * 1103515245u + 12345u;
    if (!send(std::min<size_t>(1 + (seed >> 16) % 4096,
                               floodBytes - bytes.size())))
      return {};
  }
  // The flood ends with a whole line, so that the last screen does not
  // start inside a sequence or in reverse video.
  const size_t lineEnd = lines.Peek(256).find("\033[K");
  if (!send(lineEnd + 3)) return {};
  const std::string last = LastScreen();
  reference.Feed(last);
  return bytes + last;
}

}  // namespace peers

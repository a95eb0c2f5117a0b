#include "byte_streams.h"

#include <cstdint>

#include "host_screens.h"

namespace zovbench {

namespace {

// A linear congruential generator with fixed constants, so that every
// standard library gives the same streams.
class Numbers {
 public:
  // A number in [0, n).
  unsigned Below(unsigned n) {
    state_ = state_ * 6364136223846793005u + 1442695040888963407u;
    return static_cast<unsigned>((state_ >> 33) % n);
  }

 private:
  uint64_t state_ = 0x5eed;
};

constexpr char kEsc = '\033';

std::string Csi(const std::string& body) {
  return std::string{kEsc} + '[' + body;
}

// Repeats `piece()` until the stream is `bytes` long; the last piece is cut.
template <class Piece>
std::string Repeat(size_t bytes, Piece piece) {
  std::string s;
  s.reserve(bytes + 256);
  while (s.size() < bytes) s += piece();
  s.resize(bytes);
  return s;
}

// Words of printable characters, 40 to 79 of them in all.
std::string WordsLine(Numbers& n) {
  std::string line;
  const size_t width = 40 + n.Below(40);
  while (line.size() < width) {
    if (!line.empty()) line += ' ';
    const unsigned letters = 1 + n.Below(10);
    for (unsigned i = 0; i < letters; ++i) line += (char)('!' + n.Below(94));
  }
  line.resize(width);
  return line;
}

// Up to four small letters.
std::string ShortLine(Numbers& n) {
  std::string line(n.Below(5), 'x');
  for (char& c : line) c = (char)('a' + n.Below(26));
  return line;
}

// Whole screens of the lines `line()` gives until the stream is at least
// `bytes` long: 24 rows, each erased past its text, then back to the top.
// Neither terminal scrolls, and a terminal that erases the row a line feed
// moves to ends with the same screen as one that does not.
template <class Line>
std::string Screens(size_t bytes, Line line) {
  constexpr int kRows = 24;
  std::string s;
  s.reserve(bytes + 4096);
  while (s.size() < bytes) {
    for (int row = 0; row < kRows; ++row)
      s += line() + Csi("K") + (row + 1 < kRows ? "\r\n" : Csi("1;1H"));
  }
  return s;
}

}  // namespace

std::string PlainText(size_t bytes) {
  Numbers n;
  return Repeat(bytes, [&] { return WordsLine(n) + "\r\n"; });
}

std::string CrLfHeavy(size_t bytes) {
  Numbers n;
  return Repeat(bytes, [&] { return ShortLine(n) + "\r\n"; });
}

std::string PlainTextScreens(size_t bytes) {
  Numbers n;
  return Screens(bytes, [&] { return WordsLine(n); });
}

std::string CrLfScreens(size_t bytes) {
  Numbers n;
  return Screens(bytes, [&] { return ShortLine(n); });
}

std::string CursorAndReverse(size_t bytes) {
  Numbers n;
  return Repeat(bytes, [&] {
    // One draw per statement: the order of draws within an expression is
    // the compiler's choice.
    const unsigned row = 1 + n.Below(25);
    const unsigned col = 1 + n.Below(70);
    const char final = n.Below(2) ? 'H' : 'f';
    std::string s =
        Csi(std::to_string(row) + ';' + std::to_string(col) + final);
    s += Csi("7m") + "Field:";
    s += Csi(n.Below(2) ? "0m" : "m") + ' ';
    for (unsigned i = 0, k = 1 + n.Below(8); i < k; ++i)
      s += (char)('A' + n.Below(26));
    switch (n.Below(4)) {
      case 0:
        s += Csi("K");
        break;
      case 1:
        s += Csi("C");
        break;
      case 2:
        // Up from the top row wraps to the bottom here and stays put on
        // other terminals: a step back instead keeps the screens alike.
        s += row > 1 ? Csi("A") : "\b";
        break;
      default:
        s += '\b';
        break;
    }
    return s;
  });
}

std::string SignOnScreens(size_t bytes) {
  const std::string screen = demohost::SignOnScreen();
  return Repeat(bytes, [&] { return screen; });
}

const std::vector<ByteStream>& ByteStreams() {
  static const std::vector<ByteStream> streams = {
      {"plain_text", PlainText, false},
      {"plain_screens", PlainTextScreens, true},
      {"crlf_heavy", CrLfHeavy, false},
      {"crlf_screens", CrLfScreens, true},
      {"cursor_reverse", CursorAndReverse, true},
      {"sign_on", SignOnScreens, true},
  };
  return streams;
}

}  // namespace zovbench

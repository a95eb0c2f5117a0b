// What the host sends in the runs of the whole path from the line to the
// screen: numbered lines painted at cursor positions, the number in reverse
// video, the rest of the row erased; and what the screen model must show
// after any number of those bytes, so that a byte lost, doubled or out of
// place anywhere shows on the screen at the next look.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace zovbench {

class HostLines {
 public:
  HostLines();

  // The next n bytes, not yet sent.
  std::string_view Peek(size_t n);
  // The first n bytes of what Peek gave went out.
  void Sent(size_t n);
  size_t SentTotal() const { return sentTotal_; }

  // Whether the program's screen model shows what the bytes sent must
  // give; names the first row that differs in `why`.
  bool ScreenMatches(std::string& why) const;

 private:
  static constexpr int kRows = 24;  // rows the lines are painted on
  // What a byte of the stream does to the rows.
  enum Kind : char { kControl, kStartLine, kPrint, kEraseRest };

  void AddLine();

  std::string pending_;  // generated, not sent
  std::string kinds_;    // the Kind of each pending byte
  size_t sentTotal_ = 0;
  unsigned nLine_ = 0;          // lines generated
  unsigned nLinesStarted_ = 0;  // lines whose first byte went out
  std::array<std::string, kRows> rows_;
  int row_ = 0;  // where the line being sent goes
  int col_ = 0;
};

}  // namespace zovbench

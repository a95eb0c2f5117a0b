// The host floods the line: 4 MiB as fast as the line takes them, and every
// byte reaches the screen model in order.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>

#include "app/globals.h"
#include "fault_fixture.h"
#include "terminal/termscreen.h"

namespace zovtest {
namespace {

// The flood: lines of text, each drawn from a start column and followed by
// backspaces back to the next line's start column, then a line feed.  No
// byte is idle: a printable or a backspace moves the cursor one column, a
// line feed one row, so a byte lost, doubled or out of place anywhere moves
// everything after it, and the rows on the screen show it at the next look.
class Flood {
 public:
  // The next byte of the stream.
  char Next() {
    if (pending_.empty() || next_ == pending_.size()) MakeLine();
    return pending_[next_++];
  }

 private:
  static constexpr int kText = 30;

  void MakeLine() {
    char szHead[16];
    snprintf(szHead, sizeof szHead, "%07u:", nLine_);
    std::string text = szHead;
    while (text.size() < kText)
      text += char('a' + (nLine_ * 7 + text.size()) % 26);
    // The start column wanders between 0 and 40.
    seed_ = seed_ * 1103515245u + 12345u;
    int step = (seed_ >> 16) & 1 ? 1 : -1;
    if (column_ + step < 0 || column_ + step > 40) step = -step;
    column_ += step;
    pending_ = text + std::string(kText - step, '\b') + "\n";
    next_ = 0;
    nLine_++;
  }

  std::string pending_;
  size_t next_ = 0;
  unsigned nLine_ = 0;
  unsigned seed_ = 1;
  int column_ = 0;
};

// What the screen must show after the bytes seen so far: printables are
// stored at the cursor, which moves right up to the last column; backspace
// moves left down to the first; line feed moves down through rows 0 to 23
// and back to 0, blanking nothing without a carriage return before it.
struct ExpectedScreen {
  std::array<std::string, SCREEN_ROWS> rows;
  int row = 0;
  int col = 0;

  ExpectedScreen() { rows.fill(std::string(SCREEN_COLS, ' ')); }
  void Take(char ch) {
    if (ch == '\b') {
      if (col > 0) col--;
    } else if (ch == '\n') {
      row = row + 1 >= SCREEN_ROWS - 1 ? 0 : row + 1;
    } else {
      rows[row][col] = ch;
      if (col < SCREEN_COLS - 1) col++;
    }
  }
};

TEST(Flood, FourMebibytesReachTheScreenInOrder) {
  constexpr size_t kTotal = 4 << 20;
  ProgramRun run(ListOf(2));
  run.Start([&](Driver& d) {
    OpenTerminal(d);
    run.host.Send("\033[2J");
    Tick(d);
    Flood flood;
    ExpectedScreen expected;
    size_t cbSent = 0;
    std::string chunk;
    while (cbSent < kTotal) {
      // As much as the line takes, then the ticks that take it.
      size_t cbBurst = 0;
      for (;;) {
        if (chunk.empty())
          while (chunk.size() < 4096 && cbSent + chunk.size() < kTotal)
            chunk += flood.Next();
        if (chunk.empty()) break;
        size_t n = run.host.Send(chunk);
        for (size_t i = 0; i < n; i++) expected.Take(chunk[i]);
        cbSent += n;
        cbBurst += n;
        chunk.erase(0, n);
        if (!chunk.empty()) break;
      }
      TickThrough(d, cbBurst);
      ASSERT_EQ(nRow, expected.row) << "after " << cbSent << " bytes";
      ASSERT_EQ(nCol, expected.col) << "after " << cbSent << " bytes";
      for (int iRow = 0; iRow < SCREEN_ROWS; iRow++)
        ASSERT_EQ(std::string(achScreen[iRow], SCREEN_COLS),
                  expected.rows[iRow])
            << "row " << iRow << " after " << cbSent << " bytes";
    }
    ExpectScreenSound("after the flood");
  });
}

}  // namespace
}  // namespace zovtest

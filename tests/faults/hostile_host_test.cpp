// Hostile host output through the real terminal window: every byte value
// in every state of the interpreter, parameter floods and huge numbers.
#include <gtest/gtest.h>

#include <string>

#include "app/globals.h"
#include "fault_fixture.h"
#include "terminal/termscreen.h"

namespace zovtest {
namespace {

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; i++) out += s;
  return out;
}

// A repaint draws what the model holds: ink in every cell of a visible
// character, none in a blank one.  The cursor's cell holds the caret; the
// cells the window's client area has no room for are not looked at.
void ExpectPaintedAsStored(Driver& d, HWND hTerm) {
  InvalidateRect(hTerm, NULL, TRUE);
  d.Settle();
  RECT rc;
  GetClientRect(hTerm, &rc);
  for (int iRow = 0; yMargin + (iRow + 1) * cyLine <= rc.bottom; iRow++) {
    for (int iCol = 0; iCol < SCREEN_COLS; iCol++) {
      char ch = achScreen[iRow][iCol];
      if (iRow == nRow && iCol == nCol) continue;
      if (ch == ' ') {
        ASSERT_EQ(InkInCell(d, hTerm, iRow, iCol), 0) << iRow << "," << iCol;
      } else if (ch > ' ' && ch < 0x7F) {
        ASSERT_GT(InkInCell(d, hTerm, iRow, iCol), 0)
            << iRow << "," << iCol << " '" << ch << "'";
      }
    }
  }
}

TEST(HostileHost, EveryByteInEveryStateKeepsTheScreenSound) {
  // Input that leaves the interpreter in each of its states, with the
  // parameter slots still free or all used up.
  const struct {
    const char* pszState;
    std::string prefix;
  } aStates[] = {
      {"ground", ""},
      {"escape", "\033"},
      {"control sequence", "\033["},
      {"number", "\033[7"},
      {"parameter", "\033[7;"},
      {"number past the slots", "\033[" + Repeat("1;", 12) + "1"},
      {"parameter past the slots", "\033[" + Repeat("1;", 12)},
  };
  // ESC ESC z returns to the ground state from any state, drawing nothing.
  const std::string resync = "\033\033z";
  ProgramRun run(ListOf(2));
  run.Start([&](Driver& d) {
    HWND hTerm = OpenTerminal(d);
    for (const auto& state : aStates) {
      for (int b = 0; b < 256; b++) {
        short nRowBefore = nRow, nColBefore = nCol;
        run.host.Send(state.prefix + char(b) + resync);
        Tick(d);
        std::string where =
            std::string(state.pszState) + " then byte " + std::to_string(b);
        ASSERT_NO_FATAL_FAILURE(ExpectScreenSound(where));
        ASSERT_EQ(pState, ST_GROUND) << where;
        // The host's eighth bit is dropped: a printable with it is printed.
        char ch = char(b & 0x7F);
        if (state.prefix.empty() && ch >= ' ' && ch < 0x7F) {
          ASSERT_EQ(achScreen[nRowBefore][nColBefore], ch) << where;
        }
      }
      ASSERT_TRUE(IsWindow(hTerm));
      ASSERT_NO_FATAL_FAILURE(ExpectPaintedAsStored(d, hTerm))
          << "after the " << state.pszState << " state";
    }
  });
}

TEST(HostileHost, ParameterFloodsAndHugeNumbersStayOnTheScreen) {
  const struct {
    const char* pszName;
    std::string bytes;
    int row, col;  // -1: wherever the 16-bit arithmetic leads
    short fReverse;
    char chAtCursor = 0;  // 0: not looked at
  } aCases[] = {
      // 50,000 parameters: more than a 16-bit index counts.
      {"parameter flood", "\033[7;9;" + Repeat("1;", 50000) + "5H", 6, 8, 0},
      {"leading zeros",
       "\033[" + std::string(100000, '0') + "12;" + std::string(100000, '0') +
           "40H",
       11, 39, 0},
      {"wrapping to a cell", "\033[65548;65556H", 11, 19, 0},
      {"wrapping past the screen", "\033[65548;65616H", 11, 79, 0},
      {"largest", "\033[32767;32767f", 24, 79, 0},
      {"wrapping negative", "\033[32768;32768H", 0, 0, 0},
      {"digit flood",
       "\033[" + std::string(100000, '9') + ";" + std::string(99999, '9') + "H",
       -1, -1, 0},
      {"clear with a huge number", "\033[5;5Hx\033[99999J", 0, 0, 0},
      {"reverse by wrapping to 1", "\033[65537mR", 0, 1, 1},
      {"normal by wrapping to -1", "\033[7m\033[65535mN", 0, 1, 0},
      {"printing at the last cell", "\033[25;80HXYZ", 24, 79, 0, 'Z'},
  };
  ProgramRun run(ListOf(2));
  run.Start([&](Driver& d) {
    HWND hTerm = OpenTerminal(d);
    for (const auto& c : aCases) {
      std::string bytes = "\033[2J" + c.bytes;
      for (size_t i = 0; i < bytes.size();) {
        size_t n = run.host.Send(std::string_view(bytes).substr(i));
        TickThrough(d, n);
        i += n;
      }
      ASSERT_NO_FATAL_FAILURE(ExpectScreenSound(c.pszName));
      if (c.row >= 0) {
        EXPECT_EQ(nRow, c.row) << c.pszName;
      }
      if (c.col >= 0) {
        EXPECT_EQ(nCol, c.col) << c.pszName;
      }
      EXPECT_EQ(fReverse, c.fReverse) << c.pszName;
      if (c.chAtCursor) {
        EXPECT_EQ(achScreen[nRow][nCol], c.chAtCursor) << c.pszName;
      }
    }
    ExpectPaintedAsStored(d, hTerm);
  });
}

}  // namespace
}  // namespace zovtest

// The terminal window: host bytes on the screen, keys to the run.host.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/globals.h"
#include "program_fixture.h"
#include "serial/seam.h"
#include "terminal/termscreen.h"
#include "terminal/termwnd.h"

namespace zovtest {
namespace {

TEST(Terminal, ShowsHostBytesAfterOneTick) {
  ProgramRun run(ListOf(2));
  run.Start([&](Driver& d) {
    HWND hTerm = OpenTerminal(d);
    run.host.Send("\033[2;5HA");
    EXPECT_EQ(achScreen[1][4], ' ');
    Tick(d);
    EXPECT_EQ(achScreen[1][4], 'A');
    EXPECT_GT(InkInCell(d, hTerm, 1, 4), 0);
    EXPECT_EQ(InkInCell(d, hTerm, 1, 6), 0);
    // The caret sits on the bottom of the next cell.
    POINT pt;
    GetCaretPos(&pt);
    EXPECT_EQ(pt.x, xMargin + 5 * cxChar);
    EXPECT_EQ(pt.y, yMargin + cyLine + cyLine - 3);
    // A tick with nothing received leaves it there.
    Tick(d);
    GetCaretPos(&pt);
    EXPECT_EQ(pt.x, xMargin + 5 * cxChar);
  });
}

TEST(Terminal, ClearReverseVideoAndLineEnds) {
  ProgramRun run(ListOf(2));
  run.Start([&](Driver& d) {
    HWND hTerm = OpenTerminal(d);
    run.host.Send("junk\033[2J\033[7mR\033[0mN\r\nxy\033[3;1HB\r\n");
    Tick(d);
    EXPECT_EQ(ScreenRow(0), "RN" + std::string(78, ' '));
    EXPECT_EQ(ScreenRow(1), "xy" + std::string(78, ' '));
    // CR LF blanked row 3 as the cursor reached it.
    EXPECT_EQ(ScreenRow(3), std::string(80, ' '));
    EXPECT_EQ(ScreenRow(2), "B" + std::string(79, ' '));
    // The reverse cell is mostly dark, the normal one mostly light.
    int cCell = cxChar * cyLine;
    EXPECT_GT(InkInCell(d, hTerm, 0, 0) * 2, cCell);
    EXPECT_LT(InkInCell(d, hTerm, 0, 1) * 2, cCell);
    d.SavePng("terminal.png");
  });
}

// The caret is a solid bar as wide as a cell and three pixels high on the
// bottom of the cursor's cell.  It goes with the focus, and comes back
// unplaced: only a tick that processed bytes puts it on the cursor again.
TEST(Terminal, TheCaretIsACellWideBarThatGoesWithTheFocus) {
  ProgramRun run(ListOf(2));
  run.Start([&](Driver& d) {
    HWND hTerm = OpenTerminal(d);
    auto blackIn = [&](int x, int y, int cx, int cy) {
      return BlackInClient(d, hTerm, RECT{x, y, x + cx, y + cy});
    };
    const int x = xMargin + 4 * cxChar;
    const int yBar = yMargin + 2 * cyLine + cyLine - CARET_HEIGHT;
    auto bar = [&] { return blackIn(x, yBar, cxChar, CARET_HEIGHT); };
    auto aroundBar = [&] {
      return blackIn(x - 1, yBar - 1, cxChar + 2, CARET_HEIGHT + 2) - bar();
    };
    run.host.Send("\033[2J\033[3;5H");
    Tick(d);
    EXPECT_EQ(bar(), cxChar * CARET_HEIGHT);
    EXPECT_EQ(aroundBar(), 0);

    SetActiveWindow(MainWindow(d));
    d.Settle();
    EXPECT_EQ(bar(), 0);

    SetActiveWindow(hTerm);
    d.Settle();
    Tick(d);
    EXPECT_EQ(bar(), 0);
    run.host.Send("\b\033[C");
    Tick(d);
    EXPECT_EQ(bar(), cxChar * CARET_HEIGHT);
  });
}

// Reverse video stays on from one tick's bytes to the next; a repaint draws
// every row in the normal colours.
TEST(Terminal, ReverseVideoLastsAcrossTicksButNotARepaint) {
  ProgramRun run(ListOf(2));
  run.Start([&](Driver& d) {
    HWND hTerm = OpenTerminal(d);
    const int cCell = cxChar * cyLine;
    run.host.Send("\033[2J\033[7mA");
    Tick(d);
    run.host.Send("B");
    Tick(d);
    run.host.Send("\033[mC");
    Tick(d);
    EXPECT_EQ(ScreenRow(0).substr(0, 3), "ABC");
    EXPECT_GT(InkInCell(d, hTerm, 0, 0) * 2, cCell);
    EXPECT_GT(InkInCell(d, hTerm, 0, 1) * 2, cCell);
    EXPECT_LT(InkInCell(d, hTerm, 0, 2) * 2, cCell);
    // An untouched cell shows what the tick left: normal paper.
    EXPECT_EQ(InkInCell(d, hTerm, 5, 5), 0);

    run.host.Send("\033[7m");
    Tick(d);
    InvalidateRect(hTerm, nullptr, TRUE);
    d.Settle();
    for (int col : {0, 1, 2}) EXPECT_LT(InkInCell(d, hTerm, 0, col) * 2, cCell);
    EXPECT_EQ(InkInCell(d, hTerm, 5, 5), 0);
    // The mode itself survives the repaint.
    run.host.Send("D");
    Tick(d);
    EXPECT_GT(InkInCell(d, hTerm, 0, 3) * 2, cCell);
  });
}

TEST(Terminal, EveryKeyOfTheTableSendsItsBytes) {
  const struct {
    WORD vk;
    std::string bytes;
  } aKeys[] = {
      {VK_F1, "\0331"},    {VK_F2, "\0332"},      {VK_F3, "\0333"},
      {VK_F4, "\0334"},    {VK_F5, "\0335"},      {VK_F6, "\0336"},
      {VK_F7, "\0337"},    {VK_F8, "\0338"},      {VK_F9, "\0339"},
      {VK_F10, "\0330"},   {VK_F11, "\033-"},     {VK_F12, "\033="},
      {VK_LEFT, "\033OD"}, {VK_UP, "\033OA"},     {VK_RIGHT, "\033OC"},
      {VK_DOWN, "\033OB"}, {VK_NEXT, "\033OM"},   {VK_END, "\n"},
      {VK_DELETE, "\177"}, {VK_INSERT, "\033On"}, {VK_PRIOR, "\026"},
      {VK_HOME, ""},
  };
  ProgramRun run(ListOf(2));
  run.Start([&](Driver& d) {
    HWND hTerm = OpenTerminal(d);
    for (const auto& key : aKeys) {
      d.Key(key.vk);
      EXPECT_EQ(run.host.Received(), key.bytes) << "key " << key.vk;
    }
    // Backspace: its key sends ESC O D, its character nothing more.
    d.Key(VK_BACK, 8);
    EXPECT_EQ(run.host.Received(), "\033OD");
    d.Type("hi\r");
    EXPECT_EQ(run.host.Received(), "hi\r");
    // The high bit of a typed character is cleared, but characters the
    // Windows 2 set did not have, and NUL, are dropped: cut to 7 bits they
    // would go out as a break, Ctrl+C or LF.
    const struct {
      BYTE ch;
      std::string bytes;
    } aTyped[] = {
        {0xE9, "i"},    {0xA0, " "},    {0xFF, "\177"}, {0x80, ""},  // euro
        {0x83, ""},     {0x8A, ""},     {0x93, ""},     {0x9F, ""},
        {0x1E, "\036"}, {0x1F, "\037"},
    };
    for (const auto& typed : aTyped) {
      d.Key('E', typed.ch);
      EXPECT_EQ(run.host.Received(), typed.bytes) << int(typed.ch);
    }
    SendMessage(hTerm, WM_CHAR, 0, 0);
    EXPECT_EQ(run.host.Received(), "") << "NUL";
    // Ctrl+H types 8, which is ignored, and H is not in the table.
    d.KeyWith(VK_CONTROL, 'H', 8);
    EXPECT_EQ(run.host.Received(), "");
    d.KeyWith(VK_CONTROL, 'C', 3);
    EXPECT_EQ(run.host.Received(), "\003");
  });
}

std::vector<bool>* pBreaks;

int RecordBreak(int, bool fOn) {
  pBreaks->push_back(fOn);
  return 0;
}

TEST(Terminal, CtrlPageUpHoldsABreakUntilTheSecondTick) {
  ProgramRun run(ListOf(2));
  run.Start([&](Driver& d) {
    std::vector<bool> breaks;
    pBreaks = &breaks;
    wpl::serial::SetBreakControl(RecordBreak);
    OpenTerminal(d);
    d.KeyWith(VK_CONTROL, VK_PRIOR);
    EXPECT_EQ(breaks, std::vector<bool>{true});
    EXPECT_EQ(run.host.Received(), "");
    Tick(d);
    EXPECT_EQ(breaks, std::vector<bool>{true});
    Tick(d);
    EXPECT_EQ(breaks, (std::vector<bool>{true, false}));
    EXPECT_EQ(nBreakTicks, 0);
    wpl::serial::SetBreakControl(nullptr);
  });
}

// The screen model outlives the window; a new window draws on at the cell
// where the host left the cursor.
TEST(Terminal, TheScreenSurvivesClosingTheWindow) {
  ProgramRun run(ListOf(2));
  run.Start([&](Driver& d) {
    HWND hTerm = OpenTerminal(d);
    run.host.Send("\033[5;10HKEPT");
    Tick(d);
    d.KeyWith(VK_MENU, VK_F4);
    EXPECT_FALSE(IsWindow(hTerm));
    run.host.Send("!");  // waits in the port while no window reads it
    hTerm = OpenTerminal(d);
    EXPECT_GT(InkInCell(d, hTerm, 4, 9), 0);
    EXPECT_EQ(ScreenRow(4).substr(9, 4), "KEPT");
    Tick(d);
    EXPECT_EQ(achScreen[4][13], '!');
    EXPECT_GT(InkInCell(d, hTerm, 4, 13), 0);
    EXPECT_EQ(nRow, 4);
    EXPECT_EQ(xCaret, xMargin + nCol * cxChar);
  });
}

// A middle click types the host's text into the terminal no faster than the
// line carries it: at 2400 bits a second with 7E1 a character takes 4.2 ms.
TEST(Terminal, MiddleClickTypesTheClipboardAtTheLinesPace) {
  ProgramRun run(ListOf(2));
  run.Start([&](Driver& d) {
    HWND hTerm = OpenTerminal(d);
    RECT rc;
    GetClientRect(hTerm, &rc);
    POINT pt{rc.right / 2, rc.bottom / 2};
    ClientToScreen(hTerm, &pt);
    d.SetHostClipboard("logon alice\nsend (1)\n");
    d.Click(pt.x, pt.y, 2);
    std::string got = run.host.Received();
    EXPECT_LE(got.size(), 1u);
    d.AdvanceClock(21);
    got += run.host.Received();
    EXPECT_GE(got.size(), 5u);
    EXPECT_LE(got.size(), 6u);
    d.AdvanceClock(1000);
    got += run.host.Received();
    // Enter sends CR; '(' is a character, not the Down arrow's ESC O B.
    EXPECT_EQ(got, "logon alice\rsend (1)\r");
  });
}

}  // namespace
}  // namespace zovtest

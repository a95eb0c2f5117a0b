// The list window: columns, marks toggled by the mouse and by Enter.
#include <gtest/gtest.h>

#include "app/globals.h"
#include "list/entrylist.h"
#include "program_fixture.h"

namespace zovtest {
namespace {

// Sizes the main window so that its client area is cyClient high.
void SetClientHeight(Driver& d, HWND hwnd, int cyClient) {
  RECT rcWindow, rcClient;
  GetWindowRect(hwnd, &rcWindow);
  GetClientRect(hwnd, &rcClient);
  int cyFrame = (rcWindow.bottom - rcWindow.top) - rcClient.bottom;
  MoveWindow(hwnd, rcWindow.left, rcWindow.top, rcWindow.right - rcWindow.left,
             cyClient + cyFrame, TRUE);
  d.Settle();
}

POINT CellCentre(HWND hwnd, int i, int nRows) {
  RECT rc = EntryCell(hwnd, i, nRows);
  return POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
}

TEST(ListWindow, ClicksToggleAMarkAndEachClickRepaints) {
  ProgramRun run(ListOf(6));
  run.Start([](Driver& d) {
    HWND hwnd = MainWindow(d);
    POINT pt = CellCentre(hwnd, 1, 99);
    d.Click(pt.x, pt.y);
    EXPECT_EQ(afSelected[1], 1);
    EXPECT_TRUE(EntryLooksMarked(d, hwnd, 1, 99));
    d.Click(pt.x, pt.y);
    EXPECT_EQ(afSelected[1], 0);
    EXPECT_FALSE(EntryLooksMarked(d, hwnd, 1, 99));
  });
}

TEST(ListWindow, ClicksOutsideTheEntriesChangeNothing) {
  ProgramRun run(ListOf(4));
  run.Start([](Driver& d) {
    HWND hwnd = MainWindow(d);
    RECT rc = EntryCell(hwnd, 1, 99);
    const POINT aMisses[] = {
        {rc.right + cxChar, (rc.top + rc.bottom) / 2},  // the gap
        {rc.left - xMargin + 1, rc.top},                // left margin
        {rc.left + 2, rc.top - cyLine - yMargin + 1},   // top margin
        {rc.left + 2, rc.top + 3 * cyLine + 1},         // below the last entry
    };
    for (POINT pt : aMisses) d.Click(pt.x, pt.y);
    for (int i = 0; i < 4; i++) EXPECT_EQ(afSelected[i], i == 0 || i == 2);
  });
}

// Every click on the grid of rows and columns repaints, even one below the
// last entry of the last column; a click in the gap between columns does
// not.  A black mark over the blank last cell of an unmarked entry shows
// whether the entries were drawn again.
TEST(ListWindow, ClicksOnTheGridRepaintClicksInTheGapDoNot) {
  struct Case {
    const char* what;
    int iEntry;   // the click lands in this entry's cell of the grid
    bool fInGap;  // in the gap right of that cell, else at its centre
    bool fRepaints;
  };
  const Case aCases[] = {
      {"the gap after entry 1", 1, true, false},
      {"below the last entry of the last column", 5, false, true},
  };
  for (const Case& c : aCases) {
    ProgramRun run(ListOf(5));
    run.Start([&c](Driver& d) {
      HWND hwnd = MainWindow(d);
      SetClientHeight(d, hwnd, yMargin + 3 * cyLine + cyLine / 2);
      RECT rcMark = EntryCell(hwnd, 4, 3);
      rcMark.left = rcMark.right - cxChar;
      PaintBlackMark(hwnd, rcMark);
      const int cMark = cxChar * cyLine;
      ASSERT_EQ(d.CountPixels(rcMark, RGB(0, 0, 0)), cMark);

      RECT rc = EntryCell(hwnd, c.iEntry, 3);
      POINT ptClick{c.fInGap ? rc.right + cxChar : (rc.left + rc.right) / 2,
                    rc.top + 2};
      d.Click(ptClick.x, ptClick.y);
      for (int i = 0; i < 5; i++)
        EXPECT_EQ(afSelected[i], i == 0 || i == 2) << c.what << ", " << i;
      EXPECT_EQ(d.CountPixels(rcMark, RGB(0, 0, 0)), c.fRepaints ? 0 : cMark)
          << c.what;
    });
  }
}

TEST(ListWindow, ThreeRowsMakeColumnsOfThree) {
  ProgramRun run(ListOf(8));
  run.Start([](Driver& d) {
    HWND hwnd = MainWindow(d);
    SetClientHeight(d, hwnd, yMargin + 3 * cyLine + cyLine / 2);
    // The second row of the second column is entry 4.
    POINT pt = CellCentre(hwnd, 4, 3);
    d.Click(pt.x, pt.y);
    EXPECT_EQ(afSelected[4], 1);
    EXPECT_TRUE(EntryLooksMarked(d, hwnd, 4, 3));
    EXPECT_TRUE(EntryLooksMarked(d, hwnd, 2, 3));
    EXPECT_FALSE(EntryLooksMarked(d, hwnd, 3, 3));
    d.SavePng("list-three-rows.png");
  });
}

// A client area lower than two rows still holds one entry a column.
TEST(ListWindow, ALowWindowPutsOneEntryInEachColumn) {
  ProgramRun run(ListOf(5));
  run.Start([](Driver& d) {
    HWND hwnd = MainWindow(d);
    SetClientHeight(d, hwnd, yMargin + cyLine + 2);
    POINT pt = CellCentre(hwnd, 3, 1);
    d.Click(pt.x, pt.y);
    EXPECT_EQ(afSelected[3], 1);
    EXPECT_TRUE(EntryLooksMarked(d, hwnd, 3, 1));
  });
}

TEST(ListWindow, EnterTogglesTheEntryUnderTheMousePointer) {
  ProgramRun run(ListOf(4));
  run.Start([](Driver& d) {
    HWND hwnd = MainWindow(d);
    POINT pt = CellCentre(hwnd, 3, 99);
    d.MouseMove(pt.x, pt.y);
    d.Key(VK_RETURN, '\r');
    EXPECT_EQ(afSelected[3], 1);
    d.Key('A', 'a');
    EXPECT_EQ(afSelected[3], 1);
  });
}

// Short entries are padded: a marked empty entry is a bar 15 cells wide.
TEST(ListWindow, AMarkedEmptyEntryIsAFullWidthBar) {
  ProgramRun run("\r\nAB\r\n");
  run.Start([](Driver& d) {
    HWND hwnd = MainWindow(d);
    EXPECT_EQ(nEntries, 2);
    RECT rc = EntryCell(hwnd, 0, 99);
    EXPECT_EQ(d.CountPixels(rc, RGB(0, 0, 0)),
              (rc.right - rc.left) * (rc.bottom - rc.top));
  });
}

}  // namespace
}  // namespace zovtest

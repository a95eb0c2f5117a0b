// Where the program's windows open and how large they are: fractions of the
// screen taken when each opens, shifted down by the viewers already open.
#include <gtest/gtest.h>

#include "app/globals.h"
#include "program_fixture.h"
#include "viewer/viewwnd.h"

namespace zovtest {
namespace {

struct Place {
  int x, y, cx, cy;
};

Place PlaceOf(HWND hwnd) {
  RECT rc;
  GetWindowRect(hwnd, &rc);
  return {rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top};
}

void ExpectPlace(HWND hwnd, const Place& want, const char* what) {
  ASSERT_TRUE(hwnd) << what;
  const Place got = PlaceOf(hwnd);
  EXPECT_EQ(got.x, want.x) << what;
  EXPECT_EQ(got.y, want.y) << what;
  EXPECT_EQ(got.cx, want.cx) << what;
  EXPECT_EQ(got.cy, want.cy) << what;
}

TEST(WindowPlaces, MainViewersAndTerminal) {
  ProgramRun run(ListOf(3));
  for (const char* pszName : {"ITEM00.TXT", "ITEM02.TXT"})
    run.dir.Write(pszName, "0\r\ntext\r\n");
  run.Start([](Driver& d) {
    const int cxScreen = GetSystemMetrics(SM_CXSCREEN);
    const int cyScreen = GetSystemMetrics(SM_CYSCREEN);
    const int cyCaption = GetSystemMetrics(SM_CYCAPTION);
    const int cyTerm =
        cyCaption + 2 * GetSystemMetrics(SM_CYFRAME) + 24 * cyLine + yMargin;

    HWND hMain = MainWindow(d);
    const Place main = PlaceOf(hMain);
    EXPECT_EQ(main.cx, cxScreen * 5 / 6);
    EXPECT_EQ(main.cy, cyScreen / 3);

    // No viewer open: the terminal at its own height below the top.
    HWND hTerm = OpenTerminal(d);
    ExpectPlace(hTerm,
                {cxScreen / 12, cyScreen / 7, cxScreen * 11 / 12, cyTerm},
                "terminal, no viewer");
    d.KeyWith(VK_MENU, VK_F4);
    ASSERT_FALSE(IsWindow(hTerm));

    // Entries 0 and 2 start marked: two viewers, one caption apart.
    View(d);
    View(d);
    ASSERT_EQ(nViewWindows, 2);
    ExpectPlace(hWndViews[0], {0, cyScreen / 5, cxScreen, cyScreen * 2 / 3},
                "first viewer");
    ExpectPlace(hWndViews[1],
                {0, cyCaption + cyScreen / 5, cxScreen, cyScreen * 2 / 3},
                "second viewer");

    // The terminal moves down a caption for each viewer open.
    hTerm = OpenTerminal(d);
    ExpectPlace(hTerm,
                {cxScreen / 12, 2 * cyCaption + cyScreen / 7,
                 cxScreen * 11 / 12, cyTerm},
                "terminal, two viewers");
  });
}

}  // namespace
}  // namespace zovtest

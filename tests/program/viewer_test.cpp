// Viewer windows: the marked items shown one after another.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/globals.h"
#include "app/zov1ids.h"
#include "list/entrylist.h"
#include "program_fixture.h"
#include "viewer/viewwnd.h"

namespace zovtest {
namespace {

// Items ITEM00.TXT ... with a scroll count and numbered lines.
void WriteItems(const TempDir& dir, int n, int nLines = 3) {
  for (int i = 0; i < n; i++) {
    std::string text = "0\r\n";
    for (int l = 0; l < nLines; l++)
      text +=
          "item " + std::to_string(i) + " line " + std::to_string(l) + "\r\n";
    char szName[32];  // room for any int, so the name is never cut
    snprintf(szName, sizeof szName, "ITEM%02d.TXT", i);
    dir.Write(szName, text);
  }
}

HWND EditOf(Driver& d, HWND hView) {
  return d.FindChild(hView, "edit", nullptr);
}

TEST(Viewer, ShowsTheMarkedItemsOneAfterAnotherAndThenCloses) {
  ProgramRun run(ListOf(12));
  WriteItems(run.dir, 12);
  run.Start([](Driver& d) {
    HWND hMain = MainWindow(d);
    // Entries 0, 2 and 11 start marked.
    View(d);
    auto views = Viewers(d);
    ASSERT_EQ(views.size(), 1u);
    HWND hView = views[0];
    EXPECT_EQ(TextOf(hView), "Farl - Viewing TXT    ITEM00  ");
    EXPECT_EQ(TextOf(EditOf(d, hView)),
              "item 0 line 0\r\nitem 0 line 1\r\nitem 0 line 2\r\n");
    EXPECT_FALSE(EntryLooksMarked(d, hMain, 0, 99));
    EXPECT_TRUE(EntryLooksMarked(d, hMain, 2, 99));
    d.SavePng("viewer.png");
    ChooseMenu(d, 'I', 'N');
    EXPECT_EQ(TextOf(hView), "Farl - Viewing TXT    ITEM02  ");
    EXPECT_FALSE(EntryLooksMarked(d, hMain, 2, 99));
    ChooseMenu(d, 'I', 'N');
    EXPECT_EQ(TextOf(hView), "Farl - Viewing TXT    ITEM11  ");
    EXPECT_FALSE(EntryLooksMarked(d, hMain, 11, 99));
    ChooseMenu(d, 'I', 'N');
    EXPECT_FALSE(IsWindow(hView));
    EXPECT_EQ(nViewWindows, 0);
  });
}

TEST(Viewer, WithNothingMarkedClosesAtOnce) {
  ProgramRun run(ListOf(3));
  run.Start([](Driver& d) {
    ChooseMenu(d, 'O', 'C');
    View(d);
    EXPECT_TRUE(Viewers(d).empty());
    EXPECT_EQ(nViewWindows, 0);
    for (HWND h : hWndViews) EXPECT_EQ(h, 0);
  });
}

TEST(Viewer, SkipsAMissingItemWithItsMessage) {
  ProgramRun run(ListOf(3));
  WriteItems(run.dir, 3);
  std::remove("ITEM00.TXT");
  run.Start([](Driver& d) {
    View(d);
    auto box = TopMessageBox(d);
    ASSERT_TRUE(box);
    EXPECT_EQ(box->text, "Cannot open file ITEM00.TXT");
    EXPECT_EQ(box->caption, "Farl");
    // Until an item replaces it, the edit control shows its slot and handle.
    char szFirst[40];
    snprintf(szFirst, sizeof szFirst, "hWndEdits[0] = %5d\r\n       ",
             hWndEdits[0]);
    EXPECT_EQ(TextOf(hWndEdits[0]), szFirst);
    d.Key(VK_RETURN, '\r');
    auto views = Viewers(d);
    ASSERT_EQ(views.size(), 1u);
    EXPECT_EQ(TextOf(views[0]), "Farl - Viewing TXT    ITEM02  ");
    EXPECT_EQ(afSelected[0], 0);
  });
}

// The list's names are Windows-1252 and DOS-style; the files are named as
// Linux tools name them (UTF-8, any case), or with the list's own bytes.
TEST(Viewer, OpensItemsByTheNamesLinuxToolsWrite) {
  ProgramRun run(
      "TXT    CAF\xC9    an accented name\r\n"
      "       NOTES    no extension\r\n"
      "TXT    R\xC9SUM\xC9  the list's own bytes\r\n");
  run.dir.Write("Caf\xC3\xA9.txt", "0\r\nutf-8 name\r\n");
  run.dir.Write("NOTES", "0\r\nno extension\r\n");
  run.dir.Write("r\xE9sum\xE9.txt", "0\r\nraw name\r\n");
  run.Start([](Driver& d) {
    ChooseMenu(d, 'O', 'S');
    View(d);
    auto views = Viewers(d);
    ASSERT_EQ(views.size(), 1u);
    HWND hView = views[0];
    for (const char* text :
         {"utf-8 name\r\n", "no extension\r\n", "raw name\r\n"}) {
      EXPECT_FALSE(TopMessageBox(d)) << text;
      EXPECT_EQ(TextOf(EditOf(d, hView)), text);
      ChooseMenu(d, 'I', 'N');
    }
    EXPECT_FALSE(IsWindow(hView));
  });
}

// The Items menu in its order; only Next Item and Exit do anything.  The
// focus goes on to the edit control whenever the viewer gets it.
TEST(Viewer, ItemsMenuAndFocus) {
  ProgramRun run(ListOf(3));
  WriteItems(run.dir, 3);
  run.Start([](Driver& d) {
    View(d);
    auto views = Viewers(d);
    ASSERT_EQ(views.size(), 1u);
    HWND hView = views[0];
    HWND hEdit = EditOf(d, hView);
    EXPECT_EQ(GetFocus(), hEdit);

    HMENU hItems = GetSubMenu(GetMenu(hView), 0);
    const std::vector<std::pair<WORD, std::string>> want = {
        {205, "&Next Item"}, {0, ""},          {201, "&Append"},
        {202, "&Edit"},      {203, "&Forget"}, {0, ""},
        {204, "&Create"},    {0, ""},          {206, "E&xit"}};
    ASSERT_EQ(GetMenuItemCount(hItems), (int)want.size());
    for (int i = 0; i < (int)want.size(); i++) {
      char sz[32] = "";
      GetMenuString(hItems, i, sz, sizeof sz, MF_BYPOSITION);
      EXPECT_EQ(GetMenuItemID(hItems, i), want[i].first) << i;
      EXPECT_EQ(sz, want[i].second) << i;
    }

    const std::string text = TextOf(hEdit);
    for (char chItem : {'A', 'E', 'F', 'C'}) {
      ChooseMenu(d, 'I', chItem);
      EXPECT_FALSE(TopMessageBox(d)) << chItem;
      EXPECT_TRUE(IsWindow(hView)) << chItem;
      EXPECT_EQ(TextOf(hView), "Farl - Viewing TXT    ITEM00  ") << chItem;
      EXPECT_EQ(TextOf(hEdit), text) << chItem;
    }
    EXPECT_EQ(afSelected[2], 1);

    SetActiveWindow(MainWindow(d));
    d.Settle();
    SetActiveWindow(hView);
    d.Settle();
    EXPECT_EQ(GetFocus(), hEdit);
    ChooseMenu(d, 'I', 'X');
    EXPECT_FALSE(IsWindow(hView));
  });
}

TEST(Viewer, TwoViewersTakeDifferentItems) {
  ProgramRun run(ListOf(3));
  WriteItems(run.dir, 3);
  run.Start([](Driver& d) {
    View(d);
    View(d);
    auto views = Viewers(d);
    ASSERT_EQ(views.size(), 2u);
    std::set<std::string> titles{TextOf(views[0]), TextOf(views[1])};
    EXPECT_EQ(titles,
              (std::set<std::string>{"Farl - Viewing TXT    ITEM00  ",
                                     "Farl - Viewing TXT    ITEM02  "}));
    // The second opens one caption lower than the first.
    RECT rc0, rc1;
    GetWindowRect(hWndViews[0], &rc0);
    GetWindowRect(hWndViews[1], &rc1);
    EXPECT_EQ(rc1.top - rc0.top, GetSystemMetrics(SM_CYCAPTION));
    EXPECT_EQ(nViewWindows, 2);
  });
}

TEST(Viewer, TenViewersAtMostAndTheCountsStayRight) {
  ProgramRun run(ListOf(12));
  WriteItems(run.dir, 12);
  run.Start([](Driver& d) {
    ChooseMenu(d, 'O', 'S');
    for (int i = 0; i < 11; i++) View(d);
    EXPECT_EQ(Viewers(d).size(), 10u);
    EXPECT_EQ(nViewWindows, 10);
    // The eleventh took nothing.
    EXPECT_EQ(afSelected[10], 1);
    for (HWND h : hWndViews) EXPECT_TRUE(IsWindow(h));
    // A closed viewer's slot is free for the next one.
    HWND hClosed = hWndViews[3];
    SetActiveWindow(hClosed);
    d.Settle();
    ChooseMenu(d, 'I', 'X');
    EXPECT_FALSE(IsWindow(hClosed));
    EXPECT_EQ(nViewWindows, 9);
    EXPECT_EQ(hWndViews[3], 0);
    View(d);
    EXPECT_EQ(nViewWindows, 10);
    EXPECT_NE(hWndViews[3], 0);
    EXPECT_EQ(afSelected[10], 0);
  });
}

// The list's one item: 30 lines, shown from line 12 on.
void WriteThirtyLinesFromLine12(ProgramRun& run) {
  std::string text = "12\r\n";
  for (int l = 0; l < 30; l++) text += "line " + std::to_string(l) + "\r\n";
  run.dir.Write("ITEM00.TXT", text);
}

TEST(Viewer, ScrollsByTheCountInTheFirstLine) {
  ProgramRun run(ListOf(1));
  WriteThirtyLinesFromLine12(run);
  run.Start([](Driver& d) {
    View(d);
    auto views = Viewers(d);
    ASSERT_EQ(views.size(), 1u);
    HWND hEdit = EditOf(d, views[0]);
    EXPECT_EQ(SendMessage(hEdit, EM_GETFIRSTVISIBLELINE, 0, 0), 12);
    EXPECT_EQ(SendMessage(hEdit, EM_GETLINECOUNT, 0, 0), 31);
    // The edit fills the viewer's client area.
    RECT rcView, rcEdit;
    GetClientRect(views[0], &rcView);
    GetClientRect(hEdit, &rcEdit);
    EXPECT_GT(rcEdit.bottom, rcView.bottom / 2);
  });
}

// The wheel over a viewer scrolls its text three lines a notch, and the
// keys of the clipboard copy its lines for any other program.
TEST(Viewer, WheelScrollsAndCtrlInsCopiesForOtherPrograms) {
  ProgramRun run(ListOf(1));
  WriteThirtyLinesFromLine12(run);
  run.Start([](Driver& d) {
    View(d);
    auto views = Viewers(d);
    ASSERT_EQ(views.size(), 1u);
    HWND hEdit = EditOf(d, views[0]);
    RECT rc;
    GetClientRect(hEdit, &rc);
    POINT pt{rc.right / 2, rc.bottom / 2};
    ClientToScreen(hEdit, &pt);
    d.Wheel(pt.x, pt.y, -1);
    EXPECT_EQ(SendMessage(hEdit, EM_GETFIRSTVISIBLELINE, 0, 0), 15);
    d.Wheel(pt.x, pt.y, 2);
    EXPECT_EQ(SendMessage(hEdit, EM_GETFIRSTVISIBLELINE, 0, 0), 9);

    ASSERT_EQ(GetFocus(), hEdit);
    d.KeyWith(VK_CONTROL, VK_HOME);
    d.KeyDown(VK_SHIFT);
    d.Key(VK_DOWN);
    d.Key(VK_DOWN);
    d.KeyUp(VK_SHIFT);
    d.KeyWith(VK_CONTROL, VK_INSERT);
    EXPECT_EQ(d.HostClipboard(), "line 0\nline 1\n");
  });
}

}  // namespace
}  // namespace zovtest

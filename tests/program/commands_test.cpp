// The main window's commands, chosen from its menus as a user does.
#include <gtest/gtest.h>

#include "app/globals.h"
#include "app/zov1ids.h"
#include "list/entrylist.h"
#include "program_fixture.h"

namespace zovtest {
namespace {

// The mask leaves a nonzero value when the mark is set, which turns into true. The id must exist
// in the menu: GetMenuState answers -1 for one that doesn't, and that has the checked bit set too.
bool IsChecked(HWND hwnd, WORD id) {
  return GetMenuState(GetMenu(hwnd), id, MF_BYCOMMAND) & MF_CHECKED;
}

TEST(Commands, SelectAllAndClearAllMarkEveryEntry) {
  ProgramRun run(ListOf(5));
  run.Start([](Driver& d) {
    HWND hwnd = MainWindow(d);
    ChooseMenu(d, 'O', 'S');
    // With 99 rows to a column, i / 99 is 0 for these five entries, so EntryCell looks for them in
    // the first column.
    for (int i = 0; i < 5; i++) EXPECT_TRUE(EntryLooksMarked(d, hwnd, i, 99));
    ChooseMenu(d, 'O', 'C');
    for (int i = 0; i < 5; i++) EXPECT_FALSE(EntryLooksMarked(d, hwnd, i, 99));
  });
}

TEST(Commands, SelectAllOnAnEmptyListChangesNothing) {
  ProgramRun run("");
  run.Start([](Driver& d) {
    // An empty file is one empty entry.
    EXPECT_EQ(nEntries, 1);
    // Clearing first takes away the mark entry 0 starts with, so the mark seen after Select All
    // was put there by that command. Slot 1 lies past the one entry and has to stay 0.
    ChooseMenu(d, 'O', 'C');
    ChooseMenu(d, 'O', 'S');
    EXPECT_EQ(afSelected[0], 1);
    EXPECT_EQ(afSelected[1], 0);
  });
}

TEST(Commands, TheViewOptionsMoveTheCheckMark) {
  ProgramRun run(ListOf(3));
  run.Start([](Driver& d) {
    HWND hwnd = MainWindow(d);
    EXPECT_TRUE(IsChecked(hwnd, IDM_VIEWNEW));
    EXPECT_FALSE(IsChecked(hwnd, IDM_VIEWFULL));
    ChooseMenu(d, 'O', 'F');
    EXPECT_FALSE(IsChecked(hwnd, IDM_VIEWNEW));
    EXPECT_TRUE(IsChecked(hwnd, IDM_VIEWFULL));
    ChooseMenu(d, 'O', 'N');
    EXPECT_TRUE(IsChecked(hwnd, IDM_VIEWNEW));
    EXPECT_FALSE(IsChecked(hwnd, IDM_VIEWFULL));
    // Nothing else changed.
    EXPECT_EQ(afSelected[0], 1);
    // Entry 0 marked and entry 1 not is how the list starts, so these two show that changing the
    // view left the marks alone.
    EXPECT_EQ(afSelected[1], 0);
  });
}

// Each placeholder answers with a plain box.
TEST(Commands, PlaceholdersSayTheyAreNotImplemented) {
  const struct {
    char chPopup;
    char chItem;
  } aPlaceholders[] = {{'C', 'E'}, {'C', 'I'}, {'C', 'L'}, {'A', 'A'},
                       {'A', 'E'}, {'A', 'X'}, {'A', 'D'}, {'A', 'N'}};
  ProgramRun run(ListOf(3));
  run.Start([&](Driver& d) {
    for (auto item : aPlaceholders) {
      ChooseMenu(d, item.chPopup, item.chItem);
      auto box = TopMessageBox(d);
      // A failed ASSERT leaves just the script; Start still ends the program and reports the
      // failure.
      ASSERT_TRUE(box) << item.chPopup << item.chItem;
      EXPECT_EQ(box->text, "Command not implemented");
      EXPECT_EQ(box->caption, "Sorry");
      EXPECT_EQ(box->icon, "");
      // The box has to be gone before the next menu choice, or the keys would go to it instead of
      // the menu.
      d.Key(VK_RETURN, '\r');
      EXPECT_FALSE(TopMessageBox(d));
    }
  });
}

TEST(Commands, AboutComesFromTheSystemMenu) {
  ProgramRun run(ListOf(3));
  run.Start([](Driver& d) {
    HWND hwnd = MainWindow(d);
    HMENU hSys = GetSystemMenu(hwnd, FALSE);
    int n = GetMenuItemCount(hSys);
    char sz[40];
    GetMenuString(hSys, IDM_ABOUT, sz, sizeof sz, MF_BYCOMMAND);
    EXPECT_STREQ(sz, "A&bout Zov1...");
    // Positions count from 0, so n - 1 is the last item of the system menu.
    EXPECT_EQ(GetMenuItemID(hSys, n - 1), IDM_ABOUT);
    // Alt+Space opens the system menu; B then picks the item by the letter after the & in
    // "A&bout".
    d.KeyWith(VK_MENU, VK_SPACE, ' ');
    d.Key('B', 'b');
    HWND hAbout = 0;
    // The box is recognised by one of its static texts, so the test doesn't depend on its class or
    // title.
    for (HWND h : d.TopLevelWindows())
      if (d.FindChild(h, "static", "Version 1.0")) hAbout = h;
    ASSERT_TRUE(hAbout);
    EXPECT_TRUE(d.FindChild(hAbout, "static", "Orvane"));
    EXPECT_TRUE(d.FindChild(hAbout, "static", "Test Application"));
    // A modal dialog disables its owner while it is open and enables it again on closing.
    EXPECT_FALSE(IsWindowEnabled(hwnd));
    d.Key(VK_RETURN, '\r');
    EXPECT_FALSE(IsWindow(hAbout));
    EXPECT_TRUE(IsWindowEnabled(hwnd));
  });
}

TEST(Commands, OnlyOneTerminalWindowAtATime) {
  ProgramRun run(ListOf(3));
  run.Start([](Driver& d) {
    HWND hTerm = OpenTerminal(d);
    ASSERT_TRUE(hTerm);
    EXPECT_EQ(nTermWindows, 1);
    ChooseMainMenu(d, 'T', 'S');
    auto box = TopMessageBox(d);
    ASSERT_TRUE(box);
    EXPECT_EQ(box->text, "You already have a terminal window open");
    EXPECT_EQ(box->caption, "Can't start terminal");
    EXPECT_EQ(box->icon, "#32516");
    d.Key(VK_RETURN, '\r');
    EXPECT_EQ(nTermWindows, 1);
    // Closed, it can be opened again.
    SetActiveWindow(hTerm);
    d.Settle();
    // Alt+F4 closes the active window, so the terminal is activated first; otherwise the main
    // window would close and end the program.
    d.KeyWith(VK_MENU, VK_F4);
    EXPECT_FALSE(IsWindow(hTerm));
    EXPECT_EQ(nTermWindows, 0);
    ChooseMainMenu(d, 'T', 'S');
    EXPECT_TRUE(d.FindWindow("Zov1Term", nullptr));
    EXPECT_FALSE(TopMessageBox(d));
    SetActiveWindow(MainWindow(d));
    d.Settle();
  });
}

}  // namespace
}  // namespace zovtest

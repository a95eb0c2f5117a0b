// The system menu: its standard items and their states, an appended item,
// Close, and opening it by its box, by Alt+Space and by Alt alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menu_fixture.h"

namespace {

using namespace menus_test;
using wpl::headless::Driver;
using wpl::headless::Outcome;

// Checks the system menu of top-level windows: the copy each window gets, the graying of its
// items, and the WM_SYSCOMMAND messages they send. Menus are opened through the Driver by the
// system box, by Alt+Space or by Alt alone, and the recorded messages are read back in order with
// SysCommands. Item positions rest on the standard seven items, with "&Close" at 6, so whatever
// AppendAbout adds comes after them. Tests that change the show state activate the window again
// before they send keys, since keys go to the active window.
constexpr WORD kAbout = 100;

std::vector<WORD> SysCommands() {
  std::vector<WORD> ids;
  for (const Message& m : MessagesOf(WM_SYSCOMMAND)) ids.push_back(m.wParam);
  return ids;
}

// Adds two items, the separator at position 7 and "A&bout..." at 8, and returns the window's own
// copy, so other windows are not affected.
HMENU AppendAbout(HWND hwnd) {
  HMENU hSys = GetSystemMenu(hwnd, FALSE);
  EXPECT_TRUE(ChangeMenu(hSys, 0, nullptr, 0, MF_APPEND | MF_SEPARATOR));
  EXPECT_TRUE(ChangeMenu(hSys, 0, "A&bout...", kAbout, MF_APPEND));
  return hSys;
}

TEST(SystemMenu, EachWindowHasItsOwnCopyOfTheStandardItems) {
  RunDesktop([](Driver&) {
    HMENU hSys = GetSystemMenu(g_hwnd, FALSE);
    ASSERT_NE(hSys, 0);
    // Asking again must return the same copy, otherwise items a program has appended would be
    // lost.
    EXPECT_EQ(GetSystemMenu(g_hwnd, FALSE), hSys);
    EXPECT_NE(GetSystemMenu(g_hwndPlain, FALSE), hSys);
    const std::vector<std::pair<WORD, std::string>> expected = {
        {SC_RESTORE, "&Restore"},   {SC_MOVE, "&Move"},
        {SC_SIZE, "&Size"},         {SC_MINIMIZE, "Mi&nimize"},
        {SC_MAXIMIZE, "Ma&ximize"}, {0, ""},
        {SC_CLOSE, "&Close"}};
    // Stops here on a wrong count, since the loop below reads seven positions; the separator among
    // them shows up with id 0 and empty text.
    ASSERT_EQ(GetMenuItemCount(hSys), 7);
    // The copy starts with the states of the window as it is.
    EXPECT_EQ(GetMenuState(hSys, SC_RESTORE, MF_BYCOMMAND), MF_GRAYED);
    EXPECT_EQ(GetMenuState(hSys, SC_MAXIMIZE, MF_BYCOMMAND), 0);
    for (int i = 0; i < 7; ++i) {
      char text[32];
      GetMenuString(hSys, static_cast<WORD>(i), text, sizeof text,
                    MF_BYPOSITION);
      EXPECT_EQ(GetMenuItemID(hSys, i), expected[static_cast<size_t>(i)].first);
      EXPECT_EQ(text, expected[static_cast<size_t>(i)].second);
    }

    // Reverting drops the copy; the next one is fresh.
    AppendAbout(g_hwnd);
    // Seven standard items plus the two appended. Reverting returns 0 and makes the old handle
    // invalid, which the count of -1 shows, so a program has to fetch the menu again afterwards.
    EXPECT_EQ(GetMenuItemCount(hSys), 9);
    EXPECT_EQ(GetSystemMenu(g_hwnd, TRUE), 0);
    EXPECT_EQ(GetMenuItemCount(hSys), -1);
    EXPECT_EQ(GetMenuItemCount(GetSystemMenu(g_hwnd, FALSE)), 7);

    // A window without WS_SYSMENU has none.
    HWND hwndBare = CreateWindow("MenuTest", "Bare", WS_POPUP | WS_BORDER, 0, 0,
                                 50, 50, 0, 0, 1, nullptr);
    EXPECT_EQ(GetSystemMenu(hwndBare, FALSE), 0);
    DestroyWindow(hwndBare);
    // A handle that belongs to no window gives 0 just like a window without the menu.
    EXPECT_EQ(GetSystemMenu(0xFFF0, FALSE), 0);
  });
}

// Both ways of opening must lead to the same messages. The appended item arrives as WM_SYSCOMMAND
// and not as WM_COMMAND, even though its id was picked by the program.
TEST(SystemMenu, AppendedItemSendsItsSysCommand) {
  struct Case {
    const char* what;
    bool fMouse;
  } cases[] = {{"by the box and a click", true},
               {"by Alt+Space and its letter", false}};
  for (const Case& c : cases) {
    RunDesktop([&](Driver& d) {
      HMENU hSys = AppendAbout(g_hwnd);
      if (c.fMouse) {
        POINT box = SystemBox(g_hwnd);
        d.Click(box.x, box.y);
      } else {
        d.KeyWith(VK_MENU, VK_SPACE, ' ');
      }
      std::vector<HWND> popups = OpenPopups(d);
      ASSERT_EQ(popups.size(), 1u) << c.what;
      // WM_INITMENUPOPUP says it is the system menu.
      std::vector<Message> init = MessagesOf(WM_INITMENUPOPUP);
      ASSERT_EQ(init.size(), 1u);
      EXPECT_EQ(init[0].wParam, hSys);
      // The high word of lParam is 1 for the system menu, where popups of the bar have 0; a
      // program can tell them apart by it.
      EXPECT_EQ(HIWORD(init[0].lParam), 1);
      if (c.fMouse) {
        POINT about = PopupItem(popups[0], hSys, 8);
        d.Click(about.x, about.y);
      } else {
        // The letter comes from the mark in "A&bout...", not from the first letter of the text.
        d.Key('B', 'b');
      }
      EXPECT_TRUE(OpenPopups(d).empty()) << c.what;
      EXPECT_EQ(SysCommands(), std::vector<WORD>{kAbout}) << c.what;
      EXPECT_TRUE(MessagesOf(WM_COMMAND).empty()) << c.what;
    });
  }
}

// The first click of the double click may open the menu, yet the result must be the same as for
// the other two ways: a single SC_CLOSE, the window gone and no popup left behind.
TEST(SystemMenu, CloseEndsTheWindow) {
  struct Case {
    const char* what;
    std::function<void(Driver&)> close;
  } cases[] = {
      {"Close chosen with the mouse",
       [](Driver& d) {
         POINT box = SystemBox(g_hwnd);
         d.Click(box.x, box.y);
         POINT close =
             PopupItem(OpenPopups(d)[0], GetSystemMenu(g_hwnd, FALSE), 6);
         d.Click(close.x, close.y);
       }},
      {"Close chosen with the keyboard",
       [](Driver& d) {
         d.KeyWith(VK_MENU, VK_SPACE, ' ');
         d.Key('C', 'c');
       }},
      {"a double click on the box",
       [](Driver& d) {
         POINT box = SystemBox(g_hwnd);
         d.DoubleClick(box.x, box.y);
       }},
  };
  for (const Case& c : cases) {
    auto result = RunDesktop([&](Driver& d) {
      c.close(d);
      EXPECT_FALSE(IsWindow(g_hwnd)) << c.what;
      EXPECT_EQ(SysCommands(), std::vector<WORD>{SC_CLOSE}) << c.what;
      EXPECT_TRUE(OpenPopups(d).empty()) << c.what;
    });
    // With its main window closed, the program has to come to its own end.
    EXPECT_EQ(result.outcome, Outcome::Returned) << c.what;
  }
}

TEST(SystemMenu, ItemsFollowTheWindowsState) {
  RunDesktop([](Driver& d) {
    // Fetched once and used for all three states, which works because the menu is not reverted in
    // between.
    HMENU hSys = GetSystemMenu(g_hwnd, FALSE);
    struct Case {
      int nCmdShow;
      std::vector<WORD> grayed;
    } cases[] = {
        {SW_SHOWNORMAL, {SC_RESTORE}},
        {SW_SHOWMAXIMIZED, {SC_MOVE, SC_SIZE, SC_MAXIMIZE}},
        {SW_SHOWMINIMIZED, {SC_SIZE, SC_MINIMIZE}},
    };
    const WORD all[] = {SC_RESTORE,  SC_MOVE,     SC_SIZE,
                        SC_MINIMIZE, SC_MAXIMIZE, SC_CLOSE};
    for (const Case& c : cases) {
      ShowWindow(g_hwnd, c.nCmdShow);
      d.Settle();
      // Minimizing takes the activation away from a window, and Alt+Space would then open no menu
      // or another window's.
      SetActiveWindow(g_hwnd);
      d.KeyWith(VK_MENU, VK_SPACE, ' ');
      ASSERT_EQ(OpenPopups(d).size(), 1u) << c.nCmdShow;
      // Goes through all six commands, so an item grayed without being listed fails as well. For
      // the maximized window that means Restore, Minimize and Close must be enabled.
      for (WORD id : all) {
        bool fGrayed =
            std::find(c.grayed.begin(), c.grayed.end(), id) != c.grayed.end();
        EXPECT_EQ((GetMenuState(hSys, id, MF_BYCOMMAND) & MF_GRAYED) != 0,
                  fGrayed)
            << "show " << c.nCmdShow << " item " << std::hex << id;
      }
      // Closes the menu before the next round changes the show state; states are read while it is
      // open, after the window had its chance to update them.
      d.Key(VK_ESCAPE, 0x1B);
      EXPECT_TRUE(OpenPopups(d).empty());
    }
  });
}

TEST(SystemMenu, StandardItemsWork) {
  RunDesktop([](Driver& d) {
    // Mi&nimize, then &Restore, then Ma&ximize, by their letters.
    d.KeyWith(VK_MENU, VK_SPACE, ' ');
    // The letter is N because M belongs to "&Move".
    d.Key('N', 'n');
    EXPECT_TRUE(IsIconic(g_hwnd));
    // The minimized window has to be active again for Alt+Space to reach it and offer Restore.
    SetActiveWindow(g_hwnd);
    d.KeyWith(VK_MENU, VK_SPACE, ' ');
    d.Key('R', 'r');
    EXPECT_FALSE(IsIconic(g_hwnd));
    d.KeyWith(VK_MENU, VK_SPACE, ' ');
    d.Key('X', 'x');
    EXPECT_TRUE(IsZoomed(g_hwnd));
    // One list for the whole sequence: each choice sent exactly one command, in the order they
    // were made.
    EXPECT_EQ(SysCommands(),
              (std::vector<WORD>{SC_MINIMIZE, SC_RESTORE, SC_MAXIMIZE}));
  });
}

// With a bar, Alt alone selects the first bar item; without one, the system menu is what remains
// to open.
TEST(SystemMenu, AltAloneOpensItOnAWindowWithoutMenuBar) {
  RunDesktop([](Driver& d) {
    SetActiveWindow(g_hwndPlain);
    d.Settle();
    d.Key(VK_MENU);
    std::vector<HWND> popups = OpenPopups(d);
    ASSERT_EQ(popups.size(), 1u);
    // Arrows have no other popup to go to.
    d.Key(VK_RIGHT);
    // Compares the window handles and not just the count, so a popup closed and opened again by
    // the arrow would fail.
    EXPECT_EQ(OpenPopups(d), popups);
    d.Key(VK_ESCAPE, 0x1B);
    EXPECT_TRUE(OpenPopups(d).empty());
  });
}

}  // namespace

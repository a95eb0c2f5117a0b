// Menus opened and chosen from with the mouse and the keyboard in the
// headless desktop.
#include <gtest/gtest.h>

#include <vector>

#include "menu_fixture.h"
#include "user/menus/menu_tracker.h"

namespace {

using namespace menus_test;
using wpl::headless::Driver;
using wpl::headless::Outcome;

// Drives the menus of a real window through the headless desktop and checks which commands reach
// the window and which popups remain open. The mouse and keyboard tables run each case in its own
// RunDesktop, replay its steps, count the popups, close what is left and then compare the recorded
// commands in order. Mouse steps name a place in the menu instead of coordinates, and PointOf
// turns it into a point at the moment of the step, because popups come and go between steps. The
// remaining tests cover Esc, check marks, a bar that changes its height, and a menu cut short by
// quitting or by losing its window.
std::vector<WORD> Commands() {
  std::vector<WORD> ids;
  for (const Message& m : MessagesOf(WM_COMMAND)) ids.push_back(m.wParam);
  return ids;
}

// Closes whatever menu a case left open.
void CloseMenus(Driver& d) {
  // The point is the same empty spot of the desktop that Where::Outside uses; a click there
  // cancels the menu without a command. With no popup open it is left out, so nothing stray is
  // clicked.
  if (!OpenPopups(d).empty()) d.Click(900, 100);
}

TEST(MenuMouse, OpeningSendsInitMessagesAndChoosingPostsTheCommand) {
  auto result = RunDesktop([](Driver& d) {
    HMENU hMenu = GetMenu(g_hwnd);
    HMENU hFile = GetSubMenu(hMenu, 0);
    POINT file = BarItem(g_hwnd, 0);
    d.MouseDown(file.x, file.y);
    std::vector<HWND> popups = OpenPopups(d);
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(wpl::menu::HighlightedBarItem(g_hwnd), 0);
    // Below the bar item.
    RECT rc;
    GetWindowRect(popups[0], &rc);
    EXPECT_GT(rc.top, file.y);
    POINT exit = PopupItem(popups[0], hFile, 5);
    d.MouseMove(exit.x, exit.y);
    d.MouseUp(exit.x, exit.y);
    EXPECT_TRUE(OpenPopups(d).empty());
    EXPECT_EQ(wpl::menu::HighlightedBarItem(g_hwnd), -1);
    // The whole message list is compared, so an extra or reordered message fails too. The init
    // messages must come before the command, as programs update their items there. The high word 0
    // of the second lParam says that this is not the system menu.
    const std::vector<Message> expected = {
        {WM_INITMENU, hMenu, 0},
        {WM_INITMENUPOPUP, hFile, MAKELONG(0, 0)},
        {WM_COMMAND, 14, 0},
    };
    EXPECT_EQ(g_messages, expected);
  });
  // A failed ASSERT inside the lambda leaves just the lambda, so the outcome is still checked.
  EXPECT_EQ(result.outcome, Outcome::Returned);
}

// Where a step of the mouse happens: on a bar item, on an item of the first
// popup or of the newest one, or on the empty desktop.
enum class Where { Bar, Item, SubItem, Outside };
enum class Act { Down, Up, Move, Click };
struct MouseStep {
  Act act;
  Where where;
  // Has no meaning for Where::Outside, which is a fixed point.
  int index = 0;
};

// Depends on what is open right now, so it has to be called just before its step and not for a
// whole list in advance. Item means the outermost popup and SubItem the innermost; with one popup
// open they are the same.
POINT PointOf(Driver& d, Where where, int index) {
  std::vector<HWND> popups = OpenPopups(d);
  switch (where) {
    case Where::Bar:
      return BarItem(g_hwnd, index);
    case Where::Item:
    case Where::SubItem: {
      EXPECT_FALSE(popups.empty());
      // EXPECT does not stop the function, so a missing popup falls back to the empty desktop
      // instead of indexing an empty vector.
      if (popups.empty()) return {900, 100};
      size_t level = where == Where::Item ? 0 : popups.size() - 1;
      // The popup of level 0 belongs to the selected bar item; deeper ones
      // to the selected item above them.
      HMENU hMenu =
          GetSubMenu(GetMenu(g_hwnd), wpl::menu::HighlightedBarItem(g_hwnd));
      // Follows the first item with a submenu on each level, not the highlighted one. That is
      // enough while a popup holds at most one nested popup, as File does with "&More" at index 4;
      // a second one in the test menu would need a real lookup here.
      for (size_t k = 1; k <= level; ++k) {
        for (int i = 0; i < GetMenuItemCount(hMenu); ++i) {
          if (GetSubMenu(hMenu, i) != 0) {
            hMenu = GetSubMenu(hMenu, i);
            break;
          }
        }
      }
      return PopupItem(popups[level], hMenu, index);
    }
    case Where::Outside:
      break;
  }
  return {900, 100};
}

// Clicks on grayed, disabled and separator items leave the popup open, hence the 1 in popupsAfter,
// while a click or release outside closes it. In the drag along the bar, Item 0 means "&Undo" (20)
// and not "&Open" (10), since the highlighted bar item has changed to 1 by then.
TEST(MenuMouse, PressDragReleaseAndClickToOpen) {
  struct Case {
    const char* what;
    std::vector<MouseStep> steps;
    std::vector<WORD> commands;
    size_t popupsAfter;
  } cases[] = {
      {"press, drag, release",
       {{Act::Down, Where::Bar, 0},
        {Act::Move, Where::Item, 5},
        {Act::Up, Where::Item, 5}},
       {14},
       0},
      {"click to open, click to choose",
       {{Act::Click, Where::Bar, 0}, {Act::Click, Where::Item, 0}},
       {10},
       0},
      {"a grayed item is not chosen",
       {{Act::Click, Where::Bar, 0}, {Act::Click, Where::Item, 1}},
       {},
       1},
      {"a disabled item is not chosen",
       {{Act::Click, Where::Bar, 0}, {Act::Click, Where::Item, 2}},
       {},
       1},
      {"a separator is not chosen",
       {{Act::Click, Where::Bar, 0}, {Act::Click, Where::Item, 3}},
       {},
       1},
      {"drag along the bar to another popup",
       {{Act::Down, Where::Bar, 0},
        {Act::Move, Where::Bar, 1},
        {Act::Move, Where::Item, 0},
        {Act::Up, Where::Item, 0}},
       {20},
       0},
      {"release outside cancels",
       {{Act::Down, Where::Bar, 0},
        {Act::Move, Where::Outside},
        {Act::Up, Where::Outside}},
       {},
       0},
      {"click outside cancels",
       {{Act::Click, Where::Bar, 0}, {Act::Click, Where::Outside}},
       {},
       0},
      {"click on the open title closes",
       {{Act::Click, Where::Bar, 0}, {Act::Click, Where::Bar, 0}},
       {},
       0},
      {"hovering switches popups once one is open",
       {{Act::Click, Where::Bar, 0},
        {Act::Move, Where::Bar, 1},
        {Act::Click, Where::Item, 1}},
       {21},
       0},
      {"a command on the bar itself", {{Act::Click, Where::Bar, 2}}, {30}, 0},
      {"a popup of a popup",
       {{Act::Click, Where::Bar, 0},
        {Act::Move, Where::Item, 4},
        {Act::Click, Where::SubItem, 0}},
       {13},
       0},
  };
  for (const Case& c : cases) {
    RunDesktop([&](Driver& d) {
      for (const MouseStep& s : c.steps) {
        POINT pt = PointOf(d, s.where, s.index);
        switch (s.act) {
          case Act::Down:
            d.MouseDown(pt.x, pt.y);
            break;
          case Act::Up:
            d.MouseUp(pt.x, pt.y);
            break;
          case Act::Move:
            d.MouseMove(pt.x, pt.y);
            break;
          case Act::Click:
            d.Click(pt.x, pt.y);
            break;
        }
      }
      // Counted before CloseMenus, which would hide the difference between a menu that stayed open
      // and one that closed by itself.
      EXPECT_EQ(OpenPopups(d).size(), c.popupsAfter) << c.what;
      CloseMenus(d);
      EXPECT_TRUE(OpenPopups(d).empty()) << c.what;
      // Read after the closing click, so a command wrongly sent by cancelling would show up as
      // well.
      EXPECT_EQ(Commands(), c.commands) << c.what;
    });
  }
}

// A key of a keyboard step; fAlt holds Alt down around it.
struct KeyStep {
  // The virtual key and the character it types are separate; keys such as the arrows type nothing
  // and keep 0.
  WORD vk;
  BYTE ch = 0;
  bool fAlt = false;
};

void Press(Driver& d, const KeyStep& k) {
  if (k.fAlt) {
    d.KeyWith(VK_MENU, k.vk, k.ch);
  } else {
    d.Key(k.vk, k.ch);
  }
}

// Opening a popup by key selects its first item. Five Downs after Alt therefore mean one to open
// at item 0 and four to move through 1, 2 and 4 to 5, past the separator at 3, so Enter sends 14.
// Grayed items are stops on the way, which is why three Ups lead from "&More" to "&Open".
TEST(MenuKeyboard, AltArrowsMnemonicsEnterAndEsc) {
  const KeyStep alt{VK_MENU};
  const KeyStep down{VK_DOWN};
  const KeyStep up{VK_UP};
  const KeyStep left{VK_LEFT};
  const KeyStep right{VK_RIGHT};
  const KeyStep enter{VK_RETURN, '\r'};
  const KeyStep esc{VK_ESCAPE, 0x1B};
  const KeyStep altF{'F', 'f', true};
  struct Case {
    const char* what;
    std::vector<KeyStep> keys;
    std::vector<WORD> commands;
    size_t popupsAfter;
  } cases[] = {
      {"Alt, Down opens the first popup, Enter chooses",
       {alt, down, enter},
       {10},
       0},
      {"Down skips the separator",
       {alt, down, down, down, down, down, enter},
       {14},
       0},
      {"Up wraps to the last item", {alt, down, up, enter}, {14}, 0},
      {"F10 selects the bar too", {{VK_F10}, enter, enter}, {10}, 0},
      {"Alt+letter opens, a letter chooses", {altF, {'X', 'x'}}, {14}, 0},
      {"the mnemonic after a doubled ampersand",
       {{'E', 'e', true}, {'C', 'c'}},
       {21},
       0},
      {"Right moves to the next popup", {altF, right, enter}, {20}, 0},
      {"a letter opens a popup of a popup", {altF, {'M', 'm'}, enter}, {13}, 0},
      {"Right opens a popup of a popup", {altF, up, up, right, enter}, {13}, 0},
      {"Left closes a popup of a popup",
       {altF, {'M', 'm'}, left, up, up, up, enter},
       {10},  // back on "&More", up to "&Open"
       0},
      {"a grayed item is selected, not chosen",
       {altF, {'G', 'g'}, enter},
       {},
       1},
      {"a bar command by its letter", {alt, {'H', 'h'}}, {30}, 0},
      {"Alt+letter without a mnemonic opens nothing",
       {{'Q', 'q', true}},
       {},
       0},
      {"Esc closes the popup, then the bar", {altF, esc, esc, down}, {}, 0},
  };
  for (const Case& c : cases) {
    RunDesktop([&](Driver& d) {
      for (const KeyStep& k : c.keys) Press(d, k);
      EXPECT_EQ(OpenPopups(d).size(), c.popupsAfter) << c.what;
      // Needed for the grayed case, where Enter does nothing and the popup is still there.
      CloseMenus(d);
      EXPECT_EQ(Commands(), c.commands) << c.what;
    });
  }
}

TEST(MenuKeyboard, EscLeavesTheBarItemSelectedThenEndsMenuMode) {
  RunDesktop([](Driver& d) {
    d.KeyWith(VK_MENU, 'F', 'f');
    EXPECT_EQ(OpenPopups(d).size(), 1u);
    d.Key(VK_ESCAPE, 0x1B);
    EXPECT_TRUE(OpenPopups(d).empty());
    // Esc goes back one level at a time: the popup is gone but the bar item is still highlighted,
    // and it takes the second Esc to clear it to -1.
    EXPECT_EQ(wpl::menu::HighlightedBarItem(g_hwnd), 0);
    d.Key(VK_ESCAPE, 0x1B);
    EXPECT_EQ(wpl::menu::HighlightedBarItem(g_hwnd), -1);
    // Out of menu mode, keys reach the window again: Alt+F opens afresh.
    d.KeyWith(VK_MENU, 'F', 'f');
    EXPECT_EQ(OpenPopups(d).size(), 1u);
    CloseMenus(d);
  });
}

// The steps share one desktop, so each starts from the marks the previous one left. Choosing 'u'
// twice in a row shows that the mark is set on the chosen item and not toggled.
TEST(MenuCheckMarks, CommandsMoveTheCheckMark) {
  RunDesktop([](Driver& d) {
    HMENU hMenu = GetMenu(g_hwnd);
    struct Step {
      char mnemonic;
      WORD checked;
      WORD unchecked;
    } steps[] = {{'c', 21, 20}, {'u', 20, 21}, {'u', 20, 21}, {'c', 21, 20}};
    for (const Step& s : steps) {
      d.KeyWith(VK_MENU, 'E', 'e');
      // Virtual key codes of letters are their uppercase ASCII codes, so 'c' is sent as key 'C'
      // with the character 'c'.
      d.Key(static_cast<WORD>(s.mnemonic - 'a' + 'A'),
            static_cast<BYTE>(s.mnemonic));
      // Masked because the state carries other flags too; item 21, for one, has MF_MENUBREAK.
      EXPECT_EQ(GetMenuState(hMenu, s.checked, MF_BYCOMMAND) & MF_CHECKED,
                MF_CHECKED);
      EXPECT_EQ(GetMenuState(hMenu, s.unchecked, MF_BYCOMMAND) & MF_CHECKED, 0);
    }
  });
}

// Appending alone does not lay the window out again; DrawMenuBar does, and the client area then
// shrinks by exactly one row. With three items there before, the five new ones take the positions
// 3 to 7, so "&Omega" is 7.
TEST(MenuBar, DrawMenuBarLaysTheWindowOutAgain) {
  RunDesktop([](Driver& d) {
    HMENU hMenu = GetMenu(g_hwnd);
    RECT before;
    GetClientRect(g_hwnd, &before);
    // Enough items to need a second row in a 400-pixel window.
    for (const char* text : {"&Alpha", "&Beta", "&Gamma", "&Delta", "&Omega"}) {
      ASSERT_TRUE(AppendMenu(hMenu, MF_STRING, 40, text));
    }
    DrawMenuBar(g_hwnd);
    d.Settle();
    RECT after;
    GetClientRect(g_hwnd, &after);
    EXPECT_EQ(before.bottom - after.bottom, GetSystemMetrics(SM_CYMENU));
    // The new row works: its first item is a command.
    POINT omega = BarItem(g_hwnd, 7);
    // Makes sure the click really goes to the second row; the appended items share the id 40, so
    // the command could not tell them apart.
    ASSERT_GT(omega.y, BarItem(g_hwnd, 0).y);
    d.Click(omega.x, omega.y);
    EXPECT_EQ(Commands(), std::vector<WORD>{40});
    // Taking the bar away gives its height back.
    SetMenu(g_hwnd, 0);
    d.Settle();
    GetClientRect(g_hwnd, &after);
    EXPECT_GT(after.bottom, before.bottom);
    EXPECT_EQ(GetMenu(g_hwnd), 0);
    // SetMenu has detached the menu, so it no longer goes away with the window and must be
    // destroyed here.
    DestroyMenu(hMenu);
  });
}

TEST(MenuLoop, EndsWhenTheProgramQuitsOrTheWindowGoes) {
  // WM_QUIT seen by the menu's loop is left for the program's own loop.
  auto result = RunDesktop([](Driver& d) {
    d.KeyWith(VK_MENU, 'F', 'f');
    ASSERT_EQ(OpenPopups(d).size(), 1u);
    // Posted while the menu's own loop is fetching messages. That loop has to close the menu and
    // pass the quit on with its code, or the program would never see the 3 checked below.
    PostQuitMessage(3);
    d.Settle();
    EXPECT_TRUE(OpenPopups(d).empty());
    EXPECT_FALSE(d.ProgramRunning());
  });
  EXPECT_EQ(result.outcome, Outcome::Returned);
  EXPECT_EQ(result.exitCode, 3);

  result = RunDesktop([](Driver& d) {
    POINT file = BarItem(g_hwnd, 0);
    d.Click(file.x, file.y);
    ASSERT_EQ(OpenPopups(d).size(), 1u);
    // The owner disappears under an open menu: the popup has to go with it and no command may be
    // sent.
    DestroyWindow(g_hwnd);
    d.Settle();
    EXPECT_TRUE(OpenPopups(d).empty());
    EXPECT_TRUE(Commands().empty());
  });
  EXPECT_EQ(result.outcome, Outcome::Returned);
}

}  // namespace

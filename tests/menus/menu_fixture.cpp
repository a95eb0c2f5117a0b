/*
 * A small program with two windows is run on the headless desktop, and a test's script plays the
 * user. RunDesktop creates the windows, hands control to the script and then closes what is left;
 * meanwhile the window procedure adds the menu messages to a shared list that the tests read. The
 * position helpers repeat the menu code's own layout, so clicks follow changes in its metrics.
 * They need the windows to exist, so they belong inside a running script.
 */
#include "menu_fixture.h"

#include <ostream>

#include "test_desktop.h"
#include "user/core/window_internal.h"
#include "user/menus/menu_draw.h"
#include "user/menus/menu_layout.h"
#include "user/menus/menu_popup.h"
#include "user/menus/menu_table.h"

namespace menus_test {

std::vector<Message> g_messages;
HWND g_hwnd = 0;
HWND g_hwndPlain = 0;

namespace {

LONG TestWndProc(HWND hwnd, unsigned msg, WORD wParam, LONG lParam) {
  switch (msg) {
    case WM_COMMAND:
      g_messages.push_back({msg, wParam, lParam});
      // Commands 20 and 21 act as a pair of options: choosing one checks it and unchecks the
      // other, so exactly one is marked after either.
      if (wParam == 20 || wParam == 21) {
        HMENU hMenu = GetMenu(hwnd);
        CheckMenuItem(hMenu, 20, wParam == 20 ? MF_CHECKED : MF_UNCHECKED);
        CheckMenuItem(hMenu, 21, wParam == 21 ? MF_CHECKED : MF_UNCHECKED);
      }
      return 0;
    // The low four bits of a system command are used by Windows itself, so they are masked off
    // before comparing.
    case WM_SYSCOMMAND:
      // The commands that open menus are how menus start, not choices.
      if ((wParam & 0xFFF0) == SC_MOUSEMENU ||
          (wParam & 0xFFF0) == SC_KEYMENU) {
        break;
      }
      // Recorded, then passed on, because DefWindowProc carries out the command.
      g_messages.push_back({msg, wParam, lParam});
      break;
    case WM_INITMENU:
    case WM_INITMENUPOPUP:
      g_messages.push_back({msg, wParam, lParam});
      break;
    case WM_DESTROY:
      // Only the test window ends the message loop. Closing the plain one must leave the script
      // running.
      if (hwnd == g_hwnd) PostQuitMessage(0);
      return 0;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

}  // namespace

std::ostream& operator<<(std::ostream& os, const Message& m) {
  return os << "{0x" << std::hex << m.msg << std::dec << ", " << m.wParam
            << ", 0x" << std::hex << m.lParam << std::dec << "}";
}

std::vector<Message> MessagesOf(unsigned msg) {
  std::vector<Message> out;
  for (const Message& m : g_messages) {
    if (m.msg == msg) out.push_back(m);
  }
  return out;
}

wpl::headless::Result RunDesktop(const wpl::headless::Script& script) {
  // The globals outlive a run, so the messages and handles of an earlier test have to go first.
  g_messages.clear();
  g_hwnd = 0;
  g_hwndPlain = 0;
  return zovtest::RunWithLinkedResources([&](wpl::headless::Driver& d) {
    zovtest::RegisterTestClass("MenuTest", TestWndProc, "TestMenu");
    g_hwndPlain = CreateWindow("MenuTest", "Plain", WS_OVERLAPPEDWINDOW, 500,
                               400, 300, 200, 0, 0, 1, nullptr);
    // The class gives the window its menu when it is created, so the bar has to be taken off
    // again.
    SetMenu(g_hwndPlain, 0);
    ShowWindow(g_hwndPlain, SW_SHOWNORMAL);
    g_hwnd = CreateWindow("MenuTest", "Menus", WS_OVERLAPPEDWINDOW, 40, 30, 400,
                          300, 0, 0, 1, nullptr);
    ShowWindow(g_hwnd, SW_SHOWNORMAL);
    d.Settle();
    // Creating and showing the windows may have recorded messages. The script starts with an empty
    // list.
    g_messages.clear();
    script(d);
    // The script may have closed either window already. The plain one goes first, since destroying
    // the test window posts the quit message.
    if (IsWindow(g_hwndPlain)) DestroyWindow(g_hwndPlain);
    if (IsWindow(g_hwnd)) DestroyWindow(g_hwnd);
    d.Settle();
  });
}

POINT BarItem(HWND hwnd, int i) {
  using namespace wpl;
  RECT rcWindow = user::WindowRectOnScreen(hwnd);
  RECT rcBar = user::MenuBarRect(hwnd);
  // The bar's width is an input because the layout depends on the room it has.
  menu::BarLayout layout =
      menu::LayoutBar(*menu::MenuOf(GetMenu(hwnd)), rcBar.right - rcBar.left,
                      menu::SystemMenuMetrics());
  const RECT& rc = layout.rcItems[static_cast<size_t>(i)];
  // Adds three offsets: window on the screen, bar in the window, item in the bar. An item from 10
  // to 50 in a bar 4 from the edge of a window at 40 gives x = 40 + 4 + 30 = 74.
  return {rcWindow.left + rcBar.left + (rc.left + rc.right) / 2,
          rcWindow.top + rcBar.top + (rc.top + rc.bottom) / 2};
}

std::vector<HWND> OpenPopups(wpl::headless::Driver& d) {
  std::vector<HWND> popups;
  // Topmost first: the last opened is on top.
  for (HWND hwnd : d.TopLevelWindows()) {
    char cls[16];
    GetClassName(hwnd, cls, sizeof cls);
    if (std::string(cls) == wpl::menu::kPopupClass && IsWindowVisible(hwnd)) {
      // Inserting at the front turns the order round, so the first opened popup comes first.
      popups.insert(popups.begin(), hwnd);
    }
  }
  return popups;
}

// hMenu must be the menu this window shows, and i one of its positions. The layout is computed
// from the menu and only the origin comes from the window.
POINT PopupItem(HWND hwndPopup, HMENU hMenu, int i) {
  using namespace wpl;
  RECT rc;
  GetWindowRect(hwndPopup, &rc);
  menu::PopupLayout layout =
      menu::LayoutPopup(*menu::MenuOf(hMenu), menu::SystemMenuMetrics());
  const RECT& item = layout.rcItems[static_cast<size_t>(i)];
  return {rc.left + (item.left + item.right) / 2,
          rc.top + (item.top + item.bottom) / 2};
}

// The box is given relative to the window, so the window's corner is added to its middle.
POINT SystemBox(HWND hwnd) {
  using namespace wpl;
  RECT rcWindow = user::WindowRectOnScreen(hwnd);
  RECT rcBox = user::SystemMenuBoxRect(hwnd);
  return {rcWindow.left + (rcBox.left + rcBox.right) / 2,
          rcWindow.top + (rcBox.top + rcBox.bottom) / 2};
}

}  // namespace menus_test

// A program for the menu tests: a window with the test script's "TestMenu"
// as its class menu, whose procedure records the menu messages it gets, and
// the screen positions of menu items for the script to click.
#pragma once

#include <string>
#include <vector>

#include "windows.h"
#include "wpl/headless.h"

namespace menus_test {

// One message as the window procedure got it.
struct Message {
  unsigned msg;
  WORD wParam;
  LONG lParam;
  bool operator==(const Message&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Message& m);

// WM_COMMAND, WM_SYSCOMMAND (but those that open the menus), WM_INITMENU
// and WM_INITMENUPOPUP, in order.
extern std::vector<Message> g_messages;
// The messages of one kind, in order.
std::vector<Message> MessagesOf(unsigned msg);

// The test window ("MenuTest", with the class menu) and a window of the same
// class without a menu bar ("Plain"), made by RunDesktop.
extern HWND g_hwnd;
extern HWND g_hwndPlain;

// Runs the script on the headless desktop with the test resources, after
// making and showing both windows (the test window active).  Commands 20 and
// 21 move a check mark between themselves, as a program's options do.
wpl::headless::Result RunDesktop(const wpl::headless::Script& script);

// The middle of bar item i of hwnd, on the screen.
POINT BarItem(HWND hwnd, int i);
// The open popup windows, the first opened first.
std::vector<HWND> OpenPopups(wpl::headless::Driver& d);
// The middle of item i of the popup window hwndPopup showing hMenu.
POINT PopupItem(HWND hwndPopup, HMENU hMenu, int i);
// The middle of the system menu box of hwnd.
POINT SystemBox(HWND hwnd);

}  // namespace menus_test

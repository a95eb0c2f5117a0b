// How the windowing core hands the menu bar and the system menu to the menus:
// the non-client layout asks for the bar's height and has it drawn, and
// DefWindowProc passes mouse and keyboard entry into the menus on.  The menus
// implement these; LoadMenu (windows.h) gives a class its menu by name.
#pragma once

#include "windows.h"

namespace wpl::menu {

// Height of the menu bar of hMenu laid out across cxBar pixels, its bottom
// line included; more than one row when the items do not fit on one.
int BarHeight(HMENU hMenu, int cxBar);

// Draws the menu bar of hwnd into rcBar (window coordinates, as
// wpl::user::MenuBarRect gives it) with hdc, a DC on the window surface whose
// origin is the window's top left.
void DrawBar(HWND hwnd, HDC hdc, const RECT& rcBar);

// Runs the menus after a mouse press: on the menu bar (ht HTMENU) or on the
// system menu box (ht HTSYSMENU), at ptScreen, the button still down.  Returns
// when the menu is closed; a chosen item has been posted as WM_COMMAND (or
// WM_SYSCOMMAND for the system menu) by then.
void TrackMouse(HWND hwnd, int ht, POINT ptScreen);

// Runs the menus from the keyboard: ch 0 (Alt alone or F10) selects the first
// item of the bar, ' ' (Alt+Space) opens the system menu, any other character
// opens the bar's popup with that mnemonic (nothing happens, besides a beep,
// when none has it).
void TrackKeyboard(HWND hwnd, BYTE ch);

}  // namespace wpl::menu

// The window of an open popup menu: a pop-up of a private class that stays
// above every other window, never activates, and draws the menu with its
// highlighted item.
#pragma once

#include "user/menus/menu_layout.h"
#include "windows.h"

namespace wpl::menu {

// The class of popup menu windows, and its window procedure.
constexpr const char* kPopupClass = "#32768";
LONG PopupWndProc(HWND hwnd, unsigned msg, WORD wParam, LONG lParam);

// Opens the window of hMenu, laid out as `layout`, with its top left at
// ptScreen, owned by hwndOwner.  0 when it cannot be made.
HWND OpenPopupWindow(HWND hwndOwner, HMENU hMenu, const PopupLayout& layout,
                     POINT ptScreen);
// Highlights item iItem (-1 for none) and draws the change.
void SetPopupHighlight(HWND hwndPopup, int iItem);

}  // namespace wpl::menu

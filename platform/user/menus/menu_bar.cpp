// The menu bar of a window: its height and drawing for the non-client area,
// and the windows.h calls that set, get and redraw it.
#include "user/core/window_internal.h"
#include "user/menus/menu_draw.h"
#include "user/menus/menu_internal.h"
#include "user/menus/menu_layout.h"
#include "user/menus/menu_table.h"
#include "user/menus/menu_tracker.h"

namespace wpl::menu {

int BarHeight(HMENU hMenu, int cxBar) {
  const Menu* menu = MenuOf(hMenu);
  if (menu == nullptr) return 0;
  return LayoutBar(*menu, cxBar, SystemMenuMetrics()).height;
}

void DrawBar(HWND hwnd, HDC hdc, const RECT& rcBar) {
  const Menu* menu = MenuOf(user::MenuBarOf(hwnd));
  if (menu == nullptr) return;
  const int cxBar = rcBar.right - rcBar.left;
  BarLayout layout = LayoutBar(*menu, cxBar, SystemMenuMetrics());
  DrawBarItems(hdc, *menu, layout, {rcBar.left, rcBar.top}, cxBar,
               HighlightedBarItem(hwnd));
}

}  // namespace wpl::menu

namespace {

bool IsTopLevel(HWND hWnd) {
  return IsWindow(hWnd) &&
         !(static_cast<DWORD>(GetWindowLong(hWnd, GWL_STYLE)) & WS_CHILD);
}

}  // namespace

HMENU GetMenu(HWND hWnd) {
  return IsTopLevel(hWnd) ? wpl::user::MenuBarOf(hWnd) : 0;
}

BOOL SetMenu(HWND hWnd, HMENU hMenu) {
  if (!IsTopLevel(hWnd)) return FALSE;
  if (hMenu != 0 && wpl::menu::MenuOf(hMenu) == nullptr) return FALSE;
  wpl::user::SetMenuBar(hWnd, hMenu);
  return TRUE;
}

// The bar's height may have changed with its items, so the whole window is
// laid out again.
void DrawMenuBar(HWND hWnd) {
  if (IsTopLevel(hWnd)) wpl::user::RecalcNonClient(hWnd);
}

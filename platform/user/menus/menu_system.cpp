/*
 * Builds each window's copy of the system menu on demand and sets which items are enabled from the
 * window's style and state. GetSystemMenu makes the copy the first time it is asked for and stores
 * its handle with the window; later calls return that handle without updating the states, so
 * UpdateSystemMenu has to run again before the menu is shown.
 */
#include "user/menus/menu_system.h"

#include "user/core/window_internal.h"
#include "user/menus/menu_table.h"

namespace wpl::menu {
namespace {

struct StandardItem {
  const char* text;
  WORD id;  // 0: a separator
};

constexpr StandardItem kStandardItems[] = {
    {"&Restore", SC_RESTORE},   {"&Move", SC_MOVE},         {"&Size", SC_SIZE},
    {"Mi&nimize", SC_MINIMIZE}, {"Ma&ximize", SC_MAXIMIZE}, {nullptr, 0},
    {"&Close", SC_CLOSE},
};

HMENU NewSystemMenu() {
  HMENU hMenu = CreatePopupMenu();
  for (const StandardItem& item : kStandardItems) {
    if (item.id == 0) {
      AppendMenu(hMenu, MF_SEPARATOR, 0, nullptr);
    } else {
      AppendMenu(hMenu, MF_STRING, item.id, item.text);
    }
  }
  return hMenu;
}

}  // namespace

void UpdateSystemMenu(HWND hwnd, HMENU hSysMenu) {
  const auto style = static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE));
  const bool fIconic = IsIconic(hwnd);
  const bool fZoomed = IsZoomed(hwnd);
  // A maximized window with every style bit set gets Restore, Minimize and Close enabled, and
  // Move, Size and Maximize grayed.
  const struct {
    WORD id;
    bool fEnabled;
  } states[] = {
      {SC_RESTORE, fIconic || fZoomed},
      {SC_MOVE, !fZoomed},
      {SC_SIZE, (style & WS_THICKFRAME) && !fIconic && !fZoomed},
      {SC_MINIMIZE, (style & WS_MINIMIZEBOX) && !fIconic},
      {SC_MAXIMIZE, (style & WS_MAXIMIZEBOX) && !fZoomed},
      {SC_CLOSE, true},
  };
  for (const auto& s : states) {
    EnableMenuItem(hSysMenu, s.id,
                   MF_BYCOMMAND | (s.fEnabled ? MF_ENABLED : MF_GRAYED));
  }
}

}  // namespace wpl::menu

// A window without a system menu has none to give.  Reverting drops the
// window's copy; the next call makes a fresh one.
HMENU GetSystemMenu(HWND hWnd, BOOL bRevert) {
  if (!IsWindow(hWnd) ||
      !(static_cast<DWORD>(GetWindowLong(hWnd, GWL_STYLE)) & WS_SYSMENU)) {
    return 0;
  }
  HMENU hCopy = wpl::user::SystemMenuOf(hWnd);
  if (bRevert) {
    if (hCopy != 0) {
      // The window lets go of the handle before the menu is destroyed, so it never refers to a
      // dead one.
      wpl::user::SetSystemMenuOf(hWnd, 0);
      DestroyMenu(hCopy);
    }
    return 0;
  }
  // True both when no copy was made yet and when the stored handle has gone stale; either way a
  // new copy replaces it.
  if (wpl::menu::MenuOf(hCopy) == nullptr) {
    hCopy = wpl::menu::NewSystemMenu();
    wpl::menu::UpdateSystemMenu(hWnd, hCopy);
    wpl::user::SetSystemMenuOf(hWnd, hCopy);
  }
  return hCopy;
}

/*
 * Shows one open popup menu in its own window and repaints it when the highlight moves.
 * OpenPopupWindow creates the window, attaches a PopupData with the menu handle and a copy of the
 * layout, then shows it; PopupWndProc and SetPopupHighlight get that state back through DataOf.
 */
#include "user/menus/menu_popup.h"

#include <memory>

#include "user/core/window_internal.h"
#include "user/menus/menu_draw.h"
#include "user/menus/menu_table.h"

namespace wpl::menu {
namespace {

struct PopupData : user::ControlData {
  HMENU hMenu = 0;
  PopupLayout layout;
  int iHighlight = -1;
};

// Gives nullptr until OpenPopupWindow has attached the data, so callers must check, messages sent
// during creation included.
PopupData* DataOf(HWND hwnd) {
  return dynamic_cast<PopupData*>(user::GetControlData(hwnd));
}

}  // namespace

LONG PopupWndProc(HWND hwnd, unsigned msg, WORD wParam, LONG lParam) {
  switch (msg) {
    case WM_ERASEBKGND:
      return 1;  // the paint covers every pixel
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC hdc = BeginPaint(hwnd, &ps);
      const PopupData* data = DataOf(hwnd);
      // The handle is looked up at each paint, since the menu may have been freed while its window
      // is open.
      const Menu* menu = data != nullptr ? MenuOf(data->hMenu) : nullptr;
      if (menu != nullptr) {
        DrawPopupItems(hdc, *menu, data->layout, data->iHighlight);
      }
      EndPaint(hwnd, &ps);
      return 0;
    }
    default:
      return DefWindowProc(hwnd, msg, wParam, lParam);
  }
}

HWND OpenPopupWindow(HWND hwndOwner, HMENU hMenu, const PopupLayout& layout,
                     POINT ptScreen) {
  HWND hwnd =
      CreateWindow(kPopupClass, "", WS_POPUP, ptScreen.x, ptScreen.y,
                   layout.size.cx, layout.size.cy, hwndOwner, 0, 0, nullptr);
  if (hwnd == 0) return 0;
  auto data = std::make_unique<PopupData>();
  data->hMenu = hMenu;
  data->layout = layout;
  // The data must be in place before the window is shown, as the first paint reads it.
  user::SetControlData(hwnd, std::move(data));
  user::SetTopmost(hwnd, true);
  user::SetNeverActivate(hwnd, true);
  ShowWindow(hwnd, SW_SHOWNOACTIVATE);
  UpdateWindow(hwnd);
  return hwnd;
}

void SetPopupHighlight(HWND hwndPopup, int iItem) {
  PopupData* data = DataOf(hwndPopup);
  if (data == nullptr || data->iHighlight == iItem) return;
  data->iHighlight = iItem;
  InvalidateRect(hwndPopup, nullptr, FALSE);
  UpdateWindow(hwndPopup);
}

}  // namespace wpl::menu

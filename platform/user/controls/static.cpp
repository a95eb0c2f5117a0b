// The static window procedure.  An SS_ICON static's text names its icon (a
// "#<number>" text names an ordinal) in the instance it was created for, so
// the text also tells a probing test which icon it shows.
#include <cstdlib>
#include <memory>
#include <string>

#include "user/controls/static.h"
#include "user/core/solid_fill.h"
#include "user/core/window_internal.h"
#include "windows.h"

namespace wpl::stat {
namespace {

// Handed to the window in WM_CREATE; hIcon is set there for an SS_ICON static, replaced on
// WM_SETTEXT and read by Paint. It stays 0 for the other types.
struct StaticState : user::ControlData {
  HICON hIcon = 0;
};

// Null until WM_CREATE has stored the state, or if the window's control data is of another type,
// so callers check it.
StaticState* StateOf(HWND hwnd) {
  return dynamic_cast<StaticState*>(user::GetControlData(hwnd));
}

// The type is a number in the low four style bits, not a set of flags; compare it whole.
int TypeOf(HWND hwnd) {
  return static_cast<int>(GetWindowLong(hwnd, GWL_STYLE) & 0x0F);
}

HICON LoadNamedIcon(HWND hwnd) {
  const std::string& name = user::WindowTextOf(hwnd);
  if (name.empty()) return 0;
  HANDLE hInstance = GetWindowWord(hwnd, GWW_HINSTANCE);
  if (name[0] == '#') {
    char* end = nullptr;
    unsigned long ordinal = strtoul(name.c_str() + 1, &end, 10);
    // Only digits up to 65535 filling the rest of the text count as an ordinal. "#32" loads
    // ordinal 32, while "#", "#12x" and "#70000" are looked up as names, with the "#" kept.
    if (*end == '\0' && end != name.c_str() + 1 && ordinal <= 0xFFFF) {
      return LoadIcon(hInstance, MAKEINTRESOURCE(ordinal));
    }
  }
  return LoadIcon(hInstance, name.c_str());
}

// An icon static takes the size of an icon, where it stands.
void FitToIcon(HWND hwnd) {
  RECT rc;
  GetWindowRect(hwnd, &rc);
  POINT pt{rc.left, rc.top};
  // MoveWindow takes a child's position relative to its parent's client area, but GetWindowRect
  // answers screen coordinates. Without this step a child would jump by its parent's offset.
  if (HWND hwndParent = GetParent(hwnd)) ScreenToClient(hwndParent, &pt);
  MoveWindow(hwnd, pt.x, pt.y, GetSystemMetrics(SM_CXICON),
             GetSystemMetrics(SM_CYICON), TRUE);
}

// SS_LEFT, and a type without a case here, gets wrapped left-aligned text. SS_LEFTNOWORDWRAP drops
// only the wrapping, so line breaks in the text still count, unlike with SS_SIMPLE.
WORD TextFormat(DWORD style) {
  WORD format = DT_EXPANDTABS;
  if (style & SS_NOPREFIX) format |= DT_NOPREFIX;
  switch (style & 0x0F) {
    case SS_CENTER:
      return format | DT_CENTER | DT_WORDBREAK;
    case SS_RIGHT:
      return format | DT_RIGHT | DT_WORDBREAK;
    case SS_SIMPLE:
      return format | DT_LEFT | DT_SINGLELINE;
    case SS_LEFTNOWORDWRAP:
      return format | DT_LEFT;
  }
  return format | DT_LEFT | DT_WORDBREAK;
}

// Every branch fills the whole client area first, because WM_ERASEBKGND leaves the old pixels in
// place. A new type must do the same.
void Paint(HWND hwnd, HDC hdc, const StaticState& state) {
  RECT rc;
  GetClientRect(hwnd, &rc);
  const DWORD style = GetWindowLong(hwnd, GWL_STYLE);
  const COLORREF crWindow = GetSysColor(COLOR_WINDOW);
  const COLORREF crFrame = GetSysColor(COLOR_WINDOWFRAME);
  const COLORREF crGray = GetSysColor(COLOR_BACKGROUND);
  switch (style & 0x0F) {
    case SS_ICON:
      user::FillSolid(hdc, rc, crWindow);
      if (state.hIcon) DrawIcon(hdc, 0, 0, state.hIcon);
      return;
    case SS_BLACKRECT:
      return user::FillSolid(hdc, rc, crFrame);
    case SS_GRAYRECT:
      return user::FillSolid(hdc, rc, crGray);
    case SS_WHITERECT:
      return user::FillSolid(hdc, rc, crWindow);
    case SS_BLACKFRAME:
    case SS_GRAYFRAME:
    case SS_WHITEFRAME: {
      user::FillSolid(hdc, rc, crWindow);
      const int type = style & 0x0F;
      COLORREF cr = type == SS_BLACKFRAME  ? crFrame
                    : type == SS_GRAYFRAME ? crGray
                                           : crWindow;
      return user::FrameSolid(hdc, rc, cr);
    }
  }
  user::FillSolid(hdc, rc, crWindow);
  const std::string& text = user::WindowTextOf(hwnd);
  SetBkMode(hdc, TRANSPARENT);
  SetTextColor(hdc, IsWindowEnabled(hwnd) ? GetSysColor(COLOR_WINDOWTEXT)
                                          : RGB(128, 128, 128));
  DrawText(hdc, text.c_str(), -1, &rc, TextFormat(style));
}

}  // namespace

LONG StaticWndProc(HWND hwnd, unsigned msg, WORD wParam, LONG lParam) {
  switch (msg) {
    case WM_CREATE: {
      auto state = std::make_unique<StaticState>();
      if (TypeOf(hwnd) == SS_ICON) {
        // The window text must already be set here, since it names the icon.
        state->hIcon = LoadNamedIcon(hwnd);
        FitToIcon(hwnd);
      }
      user::SetControlData(hwnd, std::move(state));
      return 0;
    }
    case WM_GETDLGCODE:
      return DLGC_STATIC;
    case WM_ERASEBKGND:
      return TRUE;  // painting covers every pixel
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC hdc = BeginPaint(hwnd, &ps);
      // BeginPaint and EndPaint run even without a state, as they validate the window; otherwise
      // WM_PAINT would keep coming.
      if (StaticState* pState = StateOf(hwnd)) Paint(hwnd, hdc, *pState);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_SETTEXT: {
      // DefWindowProc stores the new text first, because LoadNamedIcon reads the icon's name from
      // it; the other way round the old icon would load again.
      LONG result = DefWindowProc(hwnd, msg, wParam, lParam);
      StaticState* pState = StateOf(hwnd);
      if (pState && TypeOf(hwnd) == SS_ICON)
        pState->hIcon = LoadNamedIcon(hwnd);
      InvalidateRect(hwnd, nullptr, FALSE);
      return result;
    }
    case WM_ENABLE:
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

}  // namespace wpl::stat

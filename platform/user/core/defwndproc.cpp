// DefWindowProc: what a window does with the messages its procedure leaves
// to the system.

#include "user/controls/scrollbar_internal.h"
#include "user/core/desktop_state.h"
#include "user/core/focus.h"
#include "user/core/movesize.h"
#include "user/core/nonclient.h"
#include "user/core/text_buffer.h"
#include "user/core/window_pos.h"
#include "user/core/wnd.h"
#include "user/menus/menu_internal.h"

namespace wpl::user {

namespace {

// Alt pressed and released with no other key between selects the menu bar.
struct KeyMenuState {
  // Set by the first press of Alt, cleared by another key's message and by the release of a system
  // key. SysKeyUp reads it to tell a lone Alt from a combination.
  bool fAltAlone = false;
};
KeyMenuState& State() { return DesktopPart<KeyMenuState>(); }

// Falls back to hwnd itself when no top-level window is found, so callers can send to the result.
HWND TopOf(HWND hwnd) {
  const HWND top = TopLevelOf(hwnd);
  return top ? top : hwnd;
}

// Carries out the commands that the mouse and keyboard handlers below send as WM_SYSCOMMAND. They
// send rather than call, so a window procedure can catch a command first. A disabled window
// ignores them all.
LONG SysCommand(HWND hwnd, WORD wParam, LONG lParam) {
  Wnd* w = GetWnd(hwnd);
  if (!w || w->Disabled()) return 0;
  const POINT pt = MAKEPOINT(lParam);
  // The low four bits carry a hit code or a sizing edge beside the command: SC_MOVE | HTCAPTION is
  // 0xF012, which splits into 0xF010 and 2. The switch must mask them off to match.
  const WORD low = wParam & 0x000F;
  switch (wParam & 0xFFF0) {
    case SC_CLOSE:
      if (!(w->pClass && (w->pClass->style & CS_NOCLOSE))) {
        // Sent as a message so that the window may refuse to close; DefWindowProc destroys it only
        // when WM_CLOSE gets that far.
        SendMessage(hwnd, WM_CLOSE, 0, 0);
      }
      return 0;
    case SC_MINIMIZE:
      ShowWindow(hwnd, SW_MINIMIZE);
      return 0;
    case SC_MAXIMIZE:
      ShowWindow(hwnd, SW_SHOWMAXIMIZED);
      return 0;
    case SC_RESTORE:
      ShowWindow(hwnd, SW_RESTORE);
      return 0;
    case SC_MOVE:
      if (!w->Zoomed()) RunMoveLoop(hwnd, low, pt);
      return 0;
    case SC_SIZE:
      // A minimized window can be moved but not sized, and a maximized one neither.
      if (!w->Zoomed() && !w->Iconic() && (w->style & WS_THICKFRAME)) {
        RunSizeLoop(hwnd, low, pt);
      }
      return 0;
    case SC_MOUSEMENU:
      menu::TrackMouse(hwnd, low, pt);
      return 0;
    case SC_KEYMENU:
      // The low word is the character SysChar passes on, or 0 when SysKeyUp asks for the menu
      // without one.
      menu::TrackKeyboard(hwnd, static_cast<BYTE>(LOWORD(lParam)));
      return 0;
    case SC_VSCROLL:
      scrollbar::TrackClick(hwnd, SB_VERT, pt);
      return 0;
    case SC_HSCROLL:
      scrollbar::TrackClick(hwnd, SB_HORZ, pt);
      return 0;
    case SC_NEXTWINDOW:
      ActivateNextWindow();
      return 0;
    case SC_PREVWINDOW:
      ActivatePreviousWindow();
      return 0;
    default:
      return 0;
  }
}

// The size command's edge for a frame hit (HTLEFT ... HTBOTTOMRIGHT).
WORD SizeEdge(int ht) { return static_cast<WORD>(ht - HTLEFT + 1); }

LONG NcButtonDown(HWND hwnd, int ht, LONG lParam) {
  Wnd* w = GetWnd(hwnd);
  if (!w) return 0;
  switch (ht) {
    case HTCAPTION:
      SendMessage(hwnd, WM_SYSCOMMAND, SC_MOVE | HTCAPTION, lParam);
      return 0;
    case HTSYSMENU:
    case HTMENU:
      SendMessage(hwnd, WM_SYSCOMMAND, SC_MOUSEMENU | ht, lParam);
      return 0;
    case HTREDUCE:
      // The command goes out only if TrackCaptionBox returns true; the press alone does nothing
      // yet.
      if (TrackCaptionBox(hwnd, HTREDUCE)) {
        SendMessage(hwnd, WM_SYSCOMMAND, SC_MINIMIZE, lParam);
      }
      return 0;
    case HTZOOM:
      if (TrackCaptionBox(hwnd, HTZOOM)) {
        SendMessage(hwnd, WM_SYSCOMMAND, w->Zoomed() ? SC_RESTORE : SC_MAXIMIZE,
                    lParam);
      }
      return 0;
    case HTVSCROLL:
      SendMessage(hwnd, WM_SYSCOMMAND, SC_VSCROLL | HTVSCROLL, lParam);
      return 0;
    case HTHSCROLL:
      SendMessage(hwnd, WM_SYSCOMMAND, SC_HSCROLL | HTHSCROLL, lParam);
      return 0;
    case HTSIZE:
      // The size box drags the bottom right corner, just as a hit on that corner of the frame
      // does.
      SendMessage(hwnd, WM_SYSCOMMAND, SC_SIZE | SizeEdge(HTBOTTOMRIGHT),
                  lParam);
      return 0;
    default:
      if (ht >= HTLEFT && ht <= HTBOTTOMRIGHT) {
        SendMessage(hwnd, WM_SYSCOMMAND, SC_SIZE | SizeEdge(ht), lParam);
      }
      return 0;
  }
}

LONG NcDoubleClick(HWND hwnd, int ht, LONG lParam) {
  const Wnd* w = GetWnd(hwnd);
  if (!w) return 0;
  if (ht == HTVSCROLL || ht == HTHSCROLL) {
    // A quick second click on a scroll bar scrolls again, as a press does.
    return NcButtonDown(hwnd, ht, lParam);
  } else if (ht == HTSYSMENU) {
    SendMessage(hwnd, WM_SYSCOMMAND, SC_CLOSE, lParam);
  } else if (ht == HTCAPTION) {
    // A minimized or maximized window is restored whatever its style, but maximizing needs
    // WS_MAXIMIZEBOX.
    if (w->Iconic() || w->Zoomed()) {
      SendMessage(hwnd, WM_SYSCOMMAND, SC_RESTORE, lParam);
    } else if (w->style & WS_MAXIMIZEBOX) {
      SendMessage(hwnd, WM_SYSCOMMAND, SC_MAXIMIZE, lParam);
    }
  }
  return 0;
}

LONG SysKeyDown(HWND hwnd, WORD vk, LONG lParam) {
  // Bit 29 says that Alt is down and bit 30 that the key was down already. F10 comes as a system
  // key without Alt, so it stops at the test of fAlt and acts on release.
  const bool fAlt = (static_cast<DWORD>(lParam) & (1u << 29)) != 0;
  if (vk != VK_MENU) {
    State().fAltAlone = false;
  } else if (!(static_cast<DWORD>(lParam) & (1u << 30))) {
    State().fAltAlone = true;  // a first press, not a repeat
  }
  if (!fAlt) return 0;
  // The focus may be in a child control, so the command goes to its top-level window.
  if (vk == VK_F4) SendMessage(TopOf(hwnd), WM_SYSCOMMAND, SC_CLOSE, 0);
  // Alt+Esc and Alt+Tab go through the windows; with Shift, backwards.
  if (vk == VK_ESCAPE || vk == VK_TAB) {
    SendMessage(TopOf(hwnd), WM_SYSCOMMAND,
                GetKeyState(VK_SHIFT) < 0 ? SC_PREVWINDOW : SC_NEXTWINDOW, 0);
  }
  return 0;
}

LONG SysKeyUp(HWND hwnd, WORD vk) {
  // The flag must be read before the next line clears it.
  const bool fMenuKey = (vk == VK_MENU && State().fAltAlone) || vk == VK_F10;
  State().fAltAlone = false;
  if (fMenuKey) SendMessage(TopOf(hwnd), WM_SYSCOMMAND, SC_KEYMENU, 0);
  return 0;
}

LONG SysChar(HWND hwnd, WORD ch) {
  if (ch == '\t' || ch == 0x1B) return 0;  // Alt+Tab, Alt+Esc: done on the key
  const HWND top = TopOf(hwnd);
  const Wnd* w = GetWnd(top);
  if (!w) return 0;
  // Alt+Space needs a system menu and any other character a menu bar; a window without the one
  // asked for beeps.
  if (ch == ' ' ? (w->style & WS_SYSMENU) != 0 : w->hMenu != 0) {
    SendMessage(top, WM_SYSCOMMAND, SC_KEYMENU, ch);
  } else {
    MessageBeep(0);
  }
  return 0;
}

LONG EraseBackground(HWND hwnd, HDC hdc) {
  const Wnd* w = GetWnd(hwnd);
  // Returns 0 when the class has no brush, which tells the sender that nothing was erased.
  if (!w || !w->pClass || !w->pClass->hbrBackground) return 0;
  RECT rc;
  GetClientRect(hwnd, &rc);
  FillRect(hdc, &rc, w->pClass->hbrBackground);
  return 1;
}

LONG CopyText(HWND hwnd, WORD cchMax, LONG lParam) {
  const Wnd* w = GetWnd(hwnd);
  if (!w) return 0;
  return static_cast<LONG>(
      CopyToBuffer(w->text, static_cast<char*>(FARPTR(lParam)), cchMax));
}

}  // namespace

}  // namespace wpl::user

using namespace wpl::user;

// The handle is checked once here, so the cases may use w; an unknown window answers 0 to every
// message.
LONG DefWindowProc(HWND hWnd, unsigned wMsg, WORD wParam, LONG lParam) {
  Wnd* w = GetWnd(hWnd);
  if (!w) return 0;
  switch (wMsg) {
    case WM_NCCREATE:
      return TRUE;
    case WM_NCCALCSIZE: {
      RECT* rc = static_cast<RECT*>(FARPTR(lParam));
      if (!rc) return 0;
      // LayOut is given only a size, so its client rectangle is relative to the window's corner
      // and is then moved back. With the window at (100, 50), a client corner at (4, 23) becomes
      // (104, 73).
      const NcLayout l = LayOut(*w, rc->right - rc->left, rc->bottom - rc->top);
      const POINT o{rc->left, rc->top};
      *rc = l.rcClient;
      OffsetRect(rc, o.x, o.y);
      return 0;
    }
    case WM_NCHITTEST:
      return HitTest(*w, MAKEPOINT(lParam));
    case WM_NCLBUTTONDOWN:
      // The cast restores the sign of negative hit codes: HTERROR, -2, would otherwise arrive as
      // 65534.
      return NcButtonDown(hWnd, static_cast<short>(wParam), lParam);
    case WM_NCLBUTTONDBLCLK:
      return NcDoubleClick(hWnd, static_cast<short>(wParam), lParam);
    case WM_NCACTIVATE:
      w->fCaptionActive = wParam != 0;
      w->fNcDirty = true;
      return TRUE;
    case WM_ACTIVATE:
      if (wParam != WA_INACTIVE && !w->Iconic()) SetFocus(hWnd);
      return 0;
    case WM_SYSCOMMAND:
      return SysCommand(hWnd, wParam, lParam);
    case WM_SYSKEYDOWN:
      return SysKeyDown(hWnd, wParam, lParam);
    case WM_SYSKEYUP:
      return SysKeyUp(hWnd, wParam);
    case WM_SYSCHAR:
      return SysChar(hWnd, wParam);
    case WM_KEYDOWN:
    case WM_CHAR:
      // A key that arrives as an ordinary message also ends the lone Alt.
      State().fAltAlone = false;
      return 0;
    case WM_CLOSE:
      DestroyWindow(hWnd);
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      // The empty pair validates the window; without it WM_PAINT would be sent again and again.
      BeginPaint(hWnd, &ps);
      EndPaint(hWnd, &ps);
      return 0;
    }
    case WM_ERASEBKGND:
      return EraseBackground(hWnd, wParam);
    case WM_SETTEXT: {
      const char* text = static_cast<const char*>(FARPTR(lParam));
      w->text = text ? text : "";
      w->fNcDirty = true;
      FitIconToTitle(*w);
      return TRUE;
    }
    case WM_GETTEXT:
      return CopyText(hWnd, wParam, lParam);
    case WM_GETTEXTLENGTH:
      return static_cast<LONG>(w->text.size());
    case WM_CTLCOLOR:
      SetTextColor(wParam, GetSysColor(COLOR_WINDOWTEXT));
      SetBkColor(wParam, GetSysColor(COLOR_WINDOW));
      // A stock brush, so the sender has nothing to delete.
      return GetStockObject(WHITE_BRUSH);
    case WM_QUERYENDSESSION:
    case WM_QUERYOPEN:
      return TRUE;
    default:
      return 0;
  }
}

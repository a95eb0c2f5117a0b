// Window information and relations: IsWindow and the state queries,
// EnableWindow, the window text, GetWindow, FindWindow, GetWindowWord/Long.
#include <strings.h>

#include <algorithm>
#include <cstring>

#include "user/core/focus.h"
#include "user/core/window_pos.h"
#include "user/core/wnd.h"

using namespace wpl::user;

namespace {

// Frame-related style bits: changing any of them lays the window out again.
constexpr DWORD kFrameStyles = WS_CAPTION | WS_THICKFRAME | WS_SYSMENU |
                               WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_VSCROLL |
                               WS_HSCROLL;

// A null name matches every window, while an empty one matches only an empty text. Case is
// ignored, so "EDIT" finds "edit".
bool NameMatches(LPCSTR want, const std::string& have) {
  return !want || strcasecmp(want, have.c_str()) == 0;
}

// Whether n bytes at byte offset nIndex lie inside the extra bytes. With 4 of them a WORD fits at
// 2 (2 + 2 = 4) but not at 3. The sign is tested first, because a negative index cast to size_t
// could wrap round in the sum and pass.
bool FitsExtra(const Wnd& w, int nIndex, size_t n) {
  return nIndex >= 0 && static_cast<size_t>(nIndex) + n <= w.extra.size();
}

}  // namespace

BOOL IsWindow(HWND hWnd) { return GetWnd(hWnd) != nullptr; }

BOOL IsWindowVisible(HWND hWnd) {
  const Wnd* w = GetWnd(hWnd);
  return w && IsShown(*w);
}

BOOL IsWindowEnabled(HWND hWnd) {
  const Wnd* w = GetWnd(hWnd);
  // Only the window's own bit counts: a child of a disabled parent still answers TRUE here, unlike
  // with IsBlocked.
  return w && !w->Disabled();
}

BOOL EnableWindow(HWND hWnd, BOOL bEnable) {
  Wnd* w = GetWnd(hWnd);
  if (!w) return FALSE;
  const BOOL wasDisabled = w->Disabled();
  // The ! turns any nonzero bEnable into 0, so it compares properly with wasDisabled. A call that
  // changes nothing ends here, without WM_ENABLE.
  if (wasDisabled == !bEnable) return wasDisabled;
  if (bEnable) {
    w->style &= ~WS_DISABLED;
  } else {
    w->style |= WS_DISABLED;
    DropFocusWithin(hWnd);
    DropCaptureWithin(hWnd);
  }
  // The drops above may end in the window's destruction, so the handle is looked up again and w is
  // not used any more.
  if (GetWnd(hWnd)) SendMessage(hWnd, WM_ENABLE, bEnable ? TRUE : FALSE, 0);
  return wasDisabled;
}

BOOL IsChild(HWND hWndParent, HWND hWnd) {
  const Wnd* w = GetWnd(hWnd);
  if (!w || !GetWnd(hWndParent) || hWnd == hWndParent) return FALSE;
  // The climb ends at the first window without WS_CHILD, so an owned popup is not a child of its
  // owner.
  for (; w && w->IsChild(); w = GetWnd(w->hwndParent)) {
    if (w->hwndParent == hWndParent) return TRUE;
  }
  return FALSE;
}

HWND GetParent(HWND hWnd) {
  const Wnd* w = GetWnd(hWnd);
  if (!w) return 0;
  // A window without WS_CHILD answers its owner, or 0, and not the desktop that is its tree
  // parent.
  return w->IsChild() ? w->hwndParent : w->hwndOwner;
}

HWND GetWindow(HWND hWnd, WORD wCmd) {
  const Wnd* w = GetWnd(hWnd);
  if (!w) return 0;
  if (wCmd == GW_CHILD) return w->children.empty() ? 0 : w->children.front();
  if (wCmd == GW_OWNER) return IsTopLevel(*w) ? w->hwndOwner : 0;
  const Wnd* parent = GetWnd(w->hwndParent);
  if (!parent) return 0;
  const auto& sibs = parent->children;
  const auto it = std::find(sibs.begin(), sibs.end(), hWnd);
  switch (wCmd) {
    case GW_HWNDFIRST:
      return sibs.front();
    case GW_HWNDLAST:
      return sibs.back();
    case GW_HWNDNEXT:
      // Siblings are kept topmost first, so "next" is the one below. Among A, B, C the next of A
      // is B, and the next of C is 0. The end test comes first because it + 1 is not valid there.
      return it == sibs.end() || it + 1 == sibs.end() ? 0 : *(it + 1);
    case GW_HWNDPREV:
      return it == sibs.end() || it == sibs.begin() ? 0 : *(it - 1);
    default:
      return 0;
  }
}

HWND GetDesktopWindow(void) { return DesktopHwnd(); }

HWND FindWindow(LPCSTR lpClassName, LPCSTR lpWindowName) {
  const Wnd* desktop = GetWnd(DesktopHwnd());
  if (!desktop) return 0;
  // Only top-level windows are searched, from the top down, so the topmost of several matches
  // wins. The stored text is compared, without sending WM_GETTEXT.
  for (HWND h : desktop->children) {
    const Wnd* w = GetWnd(h);
    if (w && NameMatches(lpClassName, w->pClass->name) &&
        NameMatches(lpWindowName, w->text)) {
      return h;
    }
  }
  return 0;
}

void SetWindowText(HWND hWnd, LPCSTR lpString) {
  if (!GetWnd(hWnd)) return;
  // The text goes through the window procedure, which can act on it or store it its own way.
  SendMessage(hWnd, WM_SETTEXT, 0, MAKEFARPTR(lpString ? lpString : ""));
}

int GetWindowText(HWND hWnd, LPSTR lpString, int nMaxCount) {
  // A negative count has to stop here: as a WORD, -1 would become 65535.
  if (!GetWnd(hWnd) || !lpString || nMaxCount <= 0) return 0;
  return static_cast<int>(SendMessage(
      hWnd, WM_GETTEXT, static_cast<WORD>(nMaxCount), MAKEFARPTR(lpString)));
}

int GetWindowTextLength(HWND hWnd) {
  if (!GetWnd(hWnd)) return 0;
  return static_cast<int>(SendMessage(hWnd, WM_GETTEXTLENGTH, 0, 0));
}

WORD GetWindowWord(HWND hWnd, int nIndex) {
  const Wnd* w = GetWnd(hWnd);
  if (!w) return 0;
  switch (nIndex) {
    case GWW_HINSTANCE:
      return w->hInstance;
    case GWW_HWNDPARENT:
      return GetParent(hWnd);
    case GWW_ID:
      return w->id;
    default:
      break;
  }
  // Any index not named above is a byte offset into the extra bytes. It need not be aligned, hence
  // the memcpy.
  if (!FitsExtra(*w, nIndex, sizeof(WORD))) return 0;
  WORD v;
  std::memcpy(&v, w->extra.data() + nIndex, sizeof v);
  return v;
}

LONG GetWindowLong(HWND hWnd, int nIndex) {
  const Wnd* w = GetWnd(hWnd);
  if (!w) return 0;
  switch (nIndex) {
    case GWL_STYLE:
      return static_cast<LONG>(w->style);
    case GWL_WNDPROC:
      return MAKEFARPTR(reinterpret_cast<const void*>(w->pfnWndProc));
    default:
      break;
  }
  if (!FitsExtra(*w, nIndex, sizeof(LONG))) return 0;
  LONG v;
  std::memcpy(&v, w->extra.data() + nIndex, sizeof v);
  return v;
}

LONG SetWindowLong(HWND hWnd, int nIndex, LONG dwNewLong) {
  Wnd* w = GetWnd(hWnd);
  if (!w) return 0;
  if (nIndex == GWL_STYLE) {
    const DWORD old = w->style;
    // Visibility and the min/max state have their own functions.
    const DWORD keep = WS_VISIBLE | WS_MINIMIZE | WS_MAXIMIZE | WS_CHILD;
    // The kept bits come from the old style, whatever the caller passes: WS_VISIBLE given for a
    // hidden window leaves it hidden. WS_CHILD is kept because the tree links and the sibling
    // order depend on it.
    w->style = (static_cast<DWORD>(dwNewLong) & ~keep) | (old & keep);
    if ((old ^ w->style) & kFrameStyles) ReLayOut(*w);
    // The handle is checked again before w is read, as laying out may run the window's own code.
    // Focus and capture are dropped only on the change from enabled to disabled.
    if (GetWnd(hWnd) && (old & WS_DISABLED) == 0 &&
        (w->style & WS_DISABLED) != 0) {
      DropFocusWithin(hWnd);
      DropCaptureWithin(hWnd);
    }
    return static_cast<LONG>(old);
  }
  if (nIndex == GWL_WNDPROC) {
    const LONG old = MAKEFARPTR(reinterpret_cast<const void*>(w->pfnWndProc));
    // A value that gives no pointer leaves the present procedure in place, and the caller still
    // gets the old one.
    if (void* p = FARPTR(dwNewLong))
      w->pfnWndProc = reinterpret_cast<WNDPROC>(p);
    return old;
  }
  if (!FitsExtra(*w, nIndex, sizeof(LONG))) return 0;
  LONG old;
  std::memcpy(&old, w->extra.data() + nIndex, sizeof old);
  std::memcpy(w->extra.data() + nIndex, &dwNewLong, sizeof dwNewLong);
  return old;
}

// CreateWindow and DestroyWindow.
#include <algorithm>

#include "user/controls/scrollbar_internal.h"
#include "user/core/caret.h"
#include "user/core/focus.h"
#include "user/core/input.h"
#include "user/core/message_queue.h"
#include "user/core/nonclient.h"
#include "user/core/paint.h"
#include "user/core/timer.h"
#include "user/core/window_pos.h"
#include "user/core/wnd.h"

namespace wpl::user {

namespace {

// WM_DESTROY reaches a window before its children. A handler may destroy or unlink windows, so the
// child list is copied after the send and each handle is looked up again. The flag set on a child
// makes DestroyWindow refuse it while its own handler runs.
void SendDestroy(HWND hwnd) {
  SendMessage(hwnd, WM_DESTROY, 0, 0);
  Wnd* w = GetWnd(hwnd);
  if (!w) return;
  const std::vector<HWND> children = w->children;
  for (HWND child : children) {
    if (Wnd* c = GetWnd(child)) {
      c->fDestroying = true;
      SendDestroy(child);
    }
  }
}

// Children are freed before their parent, so WM_NCDESTROY travels from the bottom of the tree up.
// The pointer is fetched again after the send because the handler may have freed the window.
void FreeTree(HWND hwnd) {
  Wnd* w = GetWnd(hwnd);
  if (!w) return;
  w->fDestroying = true;
  const std::vector<HWND> children = w->children;
  for (HWND child : children) FreeTree(child);
  if (!GetWnd(hwnd)) return;
  SendMessage(hwnd, WM_NCDESTROY, 0, 0);
  w = GetWnd(hwnd);
  if (!w) return;
  DestroyCaretWithin(hwnd);
  KillTimersOf(hwnd);
  PurgePostedFor(hwnd);
  PurgeInputFor(hwnd);
  ForgetFocusOf(hwnd);
  ReleaseAllDCs(*w);
  wpl::scrollbar::ForgetWindow(hwnd);
  // Both menu handles are read out before FreeWnd, after which w must not be used.
  const HMENU hMenu = w->IsChild() ? 0 : w->hMenu;
  const HMENU hSysMenu = w->hSysMenu;
  FreeWnd(hwnd);
  if (hMenu) DestroyMenu(hMenu);
  if (hSysMenu) DestroyMenu(hSysMenu);
}

}  // namespace

}  // namespace wpl::user

using namespace wpl::user;

HWND CreateWindow(LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle, int x,
                  int y, int nWidth, int nHeight, HWND hWndParent, HMENU hMenu,
                  HANDLE hInstance, LPVOID lpParam) {
  auto pClass = FindClass(lpClassName);
  if (!pClass || !GetWnd(DesktopHwnd())) return 0;
  const bool fChild = (dwStyle & WS_CHILD) != 0;
  Wnd* parent = GetWnd(hWndParent);
  if (fChild && !parent) return 0;
  if (hWndParent && !parent) return 0;

  // CW_USEDEFAULT in x decides for y too, whatever y holds; nWidth does the same for nHeight
  // below. On a 640 by 480 screen the default size is 480 by 360.
  if (x == CW_USEDEFAULT) {
    if (fChild || (dwStyle & WS_POPUP)) {
      x = y = 0;
    } else {
      const POINT pt = NextCascadePosition();
      x = pt.x;
      y = pt.y;
    }
  }
  if (nWidth == CW_USEDEFAULT) {
    if (fChild || (dwStyle & WS_POPUP)) {
      nWidth = nHeight = 0;
    } else {
      nWidth = GetSystemMetrics(SM_CXSCREEN) * 3 / 4;
      nHeight = GetSystemMetrics(SM_CYSCREEN) * 3 / 4;
    }
  }
  nWidth = std::max(nWidth, 0);
  nHeight = std::max(nHeight, 0);

  Wnd* pw = NewWnd();
  if (!pw) return 0;
  Wnd& w = *pw;
  const HWND hwnd = w.hwnd;
  w.pClass = pClass;
  w.pfnWndProc = pClass->pfnWndProc;
  // These states are applied at the end by MinimizeWnd, MaximizeWnd and ShowWindow, which would
  // take a bit already set as work already done.
  w.style = dwStyle & ~(WS_VISIBLE | WS_MINIMIZE | WS_MAXIMIZE);
  w.hInstance = hInstance;
  w.extra.assign(pClass->cbWndExtra, 0);
  if (lpWindowName) w.text = lpWindowName;
  if (fChild) {
    w.id = static_cast<WORD>(hMenu);
    LinkWnd(w, hWndParent);
  } else {
    if (parent) w.hwndOwner = TopLevelOf(hWndParent);
    LinkWnd(w, DesktopHwnd());
    w.hMenu = hMenu;
    if (!hMenu && !pClass->menuName.empty()) {
      w.hMenu = LoadMenu(pClass->hInstance, pClass->menuName.c_str());
    } else if (!hMenu && pClass->menuOrdinal) {
      w.hMenu =
          LoadMenu(pClass->hInstance, MAKEINTRESOURCE(pClass->menuOrdinal));
    }
  }
  w.rcWindow = RECT{x, y, x + nWidth, y + nHeight};
  w.rcNormal = w.rcWindow;
  // Until the first SendSizeMove clears this, ReLayOut holds back WM_SIZE. A child gets WM_SIZE
  // and WM_MOVE after WM_CREATE, a top-level window when it is first placed or shown.
  w.fSizeMovePending = true;
  w.surface.Resize(nWidth, nHeight,
                   wpl::PixelFromColor(GetSysColor(COLOR_WINDOW)));
  w.rcClient = LayOut(w).rcClient;

  CREATESTRUCT cs{};
  cs.lpCreateParams = lpParam;
  cs.hInstance = hInstance;
  cs.hMenu = fChild ? hMenu : w.hMenu;
  cs.hwndParent = hWndParent;
  cs.cx = nWidth;
  cs.cy = nHeight;
  cs.x = x;
  cs.y = y;
  cs.style = static_cast<LONG>(dwStyle);
  cs.lpszName = lpWindowName;
  cs.lpszClass = lpClassName;
  const LONG lpcs = MAKEFARPTR(&cs);

  // A refusal here frees the window with WM_NCDESTROY but no WM_DESTROY; -1 from WM_CREATE below
  // goes through DestroyWindow, which sends both.
  if (!SendMessage(hwnd, WM_NCCREATE, 0, lpcs)) {
    if (GetWnd(hwnd)) FreeTree(hwnd);
    return 0;
  }
  if (!GetWnd(hwnd)) return 0;
  // The rectangle is unchanged, so the layout is forced; otherwise LayOutAt would return before
  // sending WM_NCCALCSIZE.
  LayOutAt(w, w.rcWindow, false, true);
  if (!GetWnd(hwnd)) return 0;
  if (SendMessage(hwnd, WM_CREATE, 0, lpcs) == -1) {
    DestroyWindow(hwnd);
    return 0;
  }
  if (!GetWnd(hwnd)) return 0;
  if (fChild) SendSizeMove(w, true, true);
  if (!GetWnd(hwnd)) return 0;
  if (dwStyle & WS_MINIMIZE) {
    MinimizeWnd(w);
  } else if (dwStyle & WS_MAXIMIZE) {
    MaximizeWnd(w);
  }
  if ((dwStyle & WS_VISIBLE) && GetWnd(hwnd)) ShowWindow(hwnd, SW_SHOW);
  return GetWnd(hwnd) ? hwnd : 0;
}

BOOL DestroyWindow(HWND hWnd) {
  Wnd* w = GetWnd(hWnd);
  if (!w || w->fDestroying || hWnd == DesktopHwnd()) return FALSE;
  // Set before the steps that send messages, so that a handler calling DestroyWindow on this
  // window again gets FALSE.
  w->fDestroying = true;
  if (w->Visible()) {
    w->style &= ~WS_VISIBLE;
    InvalidateNonClient(hWnd);
  }
  ActivateNextIfActive(hWnd, true);
  DropFocusWithin(hWnd);
  DropCaptureWithin(hWnd);
  if (IsTopLevel(*w)) {
    // Owned windows go first.
    for (HWND h : AllWindows()) {
      Wnd* o = GetWnd(h);
      if (o && IsTopLevel(*o) && o->hwndOwner == hWnd) DestroyWindow(h);
    }
  }
  if (!GetWnd(hWnd)) return TRUE;
  // Two passes: WM_DESTROY has gone down the tree before the first WM_NCDESTROY, so a parent's
  // handler still finds its children.
  SendDestroy(hWnd);
  FreeTree(hWnd);
  return TRUE;
}

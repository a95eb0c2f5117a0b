// Update regions, WM_PAINT, BeginPaint/EndPaint, GetDC/ReleaseDC and
// ScrollWindow.  A DC of a window draws into its surface at once.
#include "user/core/paint.h"

#include <algorithm>

#include "gdi/gdi_internal.h"
#include "user/core/desktop.h"
#include "user/core/window_pos.h"

namespace wpl::user {

namespace {

// Unlike wpl::Intersection, all zeros where a and b do not meet, as
// GetUpdateRect hands an update rectangle on.
RECT IntersectionOrZero(const RECT& a, const RECT& b) {
  RECT r;
  IntersectRect(&r, &a, &b);
  return r;
}

// The parts of a that b does not cover: up to four bands.
std::vector<RECT> Subtract(const RECT& a, const RECT& b) {
  // The bands above and below take the full width, those at the sides only the rows between, so no
  // two overlap. Taking (2,3,5,6) from (0,0,10,10) leaves (0,0,10,3), (0,6,10,10), (0,3,2,6) and
  // (5,3,10,6).
  const RECT in = IntersectionOrZero(a, b);
  if (RectEmpty(in)) return {a};
  std::vector<RECT> out;
  if (in.top > a.top) out.push_back(RECT{a.left, a.top, a.right, in.top});
  if (in.bottom < a.bottom) {
    out.push_back(RECT{a.left, in.bottom, a.right, a.bottom});
  }
  if (in.left > a.left) out.push_back(RECT{a.left, in.top, in.left, in.bottom});
  if (in.right < a.right) {
    out.push_back(RECT{in.right, in.top, a.right, in.bottom});
  }
  return out;
}

// A DC on the client area clipped to rcClip (client coordinates).
HDC ClientDC(Wnd& w, RECT rcClip) {
  // The clip is cut to the client area first and only then shifted into window coordinates, which
  // the surface uses.
  rcClip = IntersectionOrZero(rcClip, ClientSize(w));
  OffsetRect(&rcClip, w.rcClient.left, w.rcClient.top);
  HDC hdc = gdi::CreateSurfaceDC(
      &SurfaceToDraw(w), POINT{w.rcClient.left, w.rcClient.top}, rcClip);
  // The window's list is what lets ReleaseFrom recognize the DC and ReleaseAllDCs free those still
  // out.
  if (hdc) w.dcs.push_back(hdc);
  return hdc;
}

// GetDC and ReleaseDC must map 0 the same way, or a desktop DC would be looked for in the wrong
// list.
Wnd* WndOrDesktop(HWND hwnd) { return GetWnd(hwnd ? hwnd : DesktopHwnd()); }

bool ReleaseFrom(Wnd& w, HDC hdc) {
  const auto it = std::find(w.dcs.begin(), w.dcs.end(), hdc);
  // A handle this window did not give out, or one already released, is left alone.
  if (it == w.dcs.end()) return false;
  w.dcs.erase(it);
  gdi::FreeSurfaceDC(hdc);
  return true;
}

}  // namespace

void InvalidateClient(Wnd& w, const RECT& rc, bool fErase) {
  const RECT part = IntersectionOrZero(rc, ClientSize(w));
  if (RectEmpty(part)) return;
  if (RectEmpty(w.rcUpdate)) {
    w.rcUpdate = part;
  } else {
    // The region is one bounding rectangle: (0,0,10,10) and (50,50,60,60) become (0,0,60,60), with
    // everything between them painted too.
    UnionRect(&w.rcUpdate, &w.rcUpdate, &part);
  }
  // Once asked for, erasing stays due even if later calls do not ask for it.
  w.fErase = w.fErase || fErase;
}

void InvalidateWholeClient(Wnd& w, bool fErase) {
  InvalidateClient(w, ClientSize(w), fErase);
}

// WM_PAINT is made up from the windows' state and not taken from a queue. Nothing is cleared here,
// so the same window is reported again until its update rectangle is emptied.
bool NextPaintMessage(const MsgFilter& filter, MSG* pMsg) {
  if (!filter.AcceptsMessage(WM_PAINT)) return false;
  for (HWND h : AllWindows()) {
    const Wnd* w = GetWnd(h);
    if (!w || RectEmpty(w->rcUpdate) || !IsShown(*w) ||
        !filter.AcceptsWindow(h)) {
      continue;
    }
    // A minimized window with a class icon shows the icon, not its client.
    if (w->Iconic() && w->pClass && w->pClass->hIcon) continue;
    *pMsg = MSG{h, WM_PAINT, 0, 0, 0, POINT{0, 0}};
    return true;
  }
  return false;
}

void ReleaseAllDCs(Wnd& w) {
  for (HDC hdc : w.dcs) gdi::FreeSurfaceDC(hdc);
  w.dcs.clear();
}

}  // namespace wpl::user

using namespace wpl::user;
using wpl::RectEmpty;

void InvalidateRect(HWND hWnd, const RECT* lpRect, BOOL bErase) {
  if (hWnd == 0) {
    // Every top-level window; a rectangle is in screen coordinates.
    for (HWND h : ChildrenOf(DesktopHwnd())) {
      Wnd* w = GetWnd(h);
      if (!w) continue;
      RECT rc = ClientSize(*w);
      if (lpRect) {
        const POINT o = ClientOrigin(*w);
        rc = *lpRect;
        OffsetRect(&rc, -o.x, -o.y);
      }
      // Windows the rectangle does not touch drop out in InvalidateClient.
      InvalidateClient(*w, rc, bErase);
    }
    return;
  }
  Wnd* w = GetWnd(hWnd);
  if (!w) return;
  InvalidateClient(*w, lpRect ? *lpRect : ClientSize(*w), bErase);
}

void ValidateRect(HWND hWnd, const RECT* lpRect) {
  Wnd* w = GetWnd(hWnd);
  if (!w) return;
  if (!lpRect) {
    SetRectEmpty(&w->rcUpdate);
    w->fErase = false;
    return;
  }
  // The region is kept as one rectangle: what is left of it when a band
  // across its whole width or height is validated.
  const std::vector<RECT> rest = Subtract(w->rcUpdate, *lpRect);
  if (rest.empty()) {
    SetRectEmpty(&w->rcUpdate);
    w->fErase = false;
  } else if (rest.size() == 1) {
    // With two or more bands left the rectangle stays as it was. From (0,0,100,100), validating
    // rows 0 to 40 leaves (0,40,100,100), but validating rows 40 to 60 changes nothing.
    w->rcUpdate = rest.front();
  }
}

BOOL GetUpdateRect(HWND hWnd, LPRECT lpRect, BOOL bErase) {
  Wnd* w = GetWnd(hWnd);
  if (!w) {
    if (lpRect) SetRectEmpty(lpRect);
    return FALSE;
  }
  if (lpRect) *lpRect = w->rcUpdate;
  const bool fAny = !RectEmpty(w->rcUpdate);
  if (fAny && bErase && w->fErase) {
    // Cleared before the message goes out, so that a nested call does not erase again. The update
    // rectangle itself stays.
    w->fErase = false;
    HDC hdc = ClientDC(*w, w->rcUpdate);
    SendMessage(hWnd, WM_ERASEBKGND, hdc, 0);
    // The handler may have destroyed the window, so it is looked up again instead of using w.
    if (Wnd* still = GetWnd(hWnd)) ReleaseFrom(*still, hdc);
  }
  return fAny;
}

HDC BeginPaint(HWND hWnd, LPPAINTSTRUCT lpPaint) {
  Wnd* w = GetWnd(hWnd);
  if (!w || !lpPaint) return 0;
  HideCaret(hWnd);
  // The region is taken and cleared before any message is sent; what the program invalidates while
  // erasing or painting then counts as new and leads to another WM_PAINT.
  const RECT rc = w->rcUpdate;
  const bool fErase = w->fErase;
  SetRectEmpty(&w->rcUpdate);
  w->fErase = false;
  *lpPaint = PAINTSTRUCT{};
  lpPaint->rcPaint = rc;
  lpPaint->hdc = ClientDC(*w, rc);
  if (fErase) {
    // A result of 0 means that the handler did not erase, and the flag passes that job on to the
    // program. After this call w is not touched, since the handler may have destroyed the window.
    lpPaint->fErase = SendMessage(hWnd, WM_ERASEBKGND, lpPaint->hdc, 0) == 0;
  }
  return lpPaint->hdc;
}

void EndPaint(HWND hWnd, const PAINTSTRUCT* lpPaint) {
  Wnd* w = GetWnd(hWnd);
  if (!w || !lpPaint) return;
  ReleaseFrom(*w, lpPaint->hdc);
  // Balances the HideCaret in BeginPaint, so the two calls must come in pairs.
  ShowCaret(hWnd);
}

HDC GetDC(HWND hWnd) {
  Wnd* w = WndOrDesktop(hWnd);
  return w ? ClientDC(*w, ClientSize(*w)) : 0;
}

int ReleaseDC(HWND hWnd, HDC hDC) {
  Wnd* w = WndOrDesktop(hWnd);
  return w && ReleaseFrom(*w, hDC) ? 1 : 0;
}

void ScrollWindow(HWND hWnd, int dx, int dy, const RECT* lpRect,
                  const RECT* lpClipRect) {
  Wnd* w = GetWnd(hWnd);
  if (!w) return;
  const RECT client = ClientSize(*w);
  const RECT area = lpRect ? IntersectionOrZero(*lpRect, client) : client;
  const RECT clip =
      lpClipRect ? IntersectionOrZero(*lpClipRect, client) : client;
  const RECT moving = IntersectionOrZero(area, clip);
  if (RectEmpty(moving)) return;
  RECT dest = moving;
  OffsetRect(&dest, dx, dy);
  // Pixels move only within the scrolled area. For rows 0 to 100 and dy = -10, dest is rows 0 to
  // 90, src is rows 10 to 100, and rows 90 to 100 are uncovered.
  dest = IntersectionOrZero(dest, moving);
  if (!RectEmpty(dest)) {
    RECT src = dest;
    OffsetRect(&src, -dx, -dy);
    OffsetRect(&src, w->rcClient.left, w->rcClient.top);
    wpl::Surface& s = wpl::user::SurfaceToDraw(*w);
    // Source and destination are on the same surface and may overlap.
    s.Blit(dest.left + w->rcClient.left, dest.top + w->rcClient.top, s, src);
  }
  // What was waiting to be painted moved with the pixels.
  if (!RectEmpty(w->rcUpdate)) {
    OffsetRect(&w->rcUpdate, dx, dy);
    w->rcUpdate = IntersectionOrZero(w->rcUpdate, client);
  }
  // If the shift exceeds the area, dest is empty and the whole area is invalidated.
  for (const RECT& rc : Subtract(moving, dest)) InvalidateClient(*w, rc, true);
  if (!lpRect) {
    // Works on a copy, and looks each child up again, so that a change to the list while windows
    // are being placed does not upset the loop.
    const std::vector<HWND> children = w->children;
    for (HWND h : children) {
      if (Wnd* c = GetWnd(h)) {
        RECT rc = c->rcWindow;
        OffsetRect(&rc, dx, dy);
        PlaceWindow(*c, rc, false);
      }
    }
  }
}

void UpdateWindow(HWND hWnd) {
  const Wnd* w = GetWnd(hWnd);
  // The message is sent directly, ahead of anything queued. The update rectangle is left for the
  // handler to clear, through BeginPaint or ValidateRect.
  if (w && IsShown(*w) && !RectEmpty(w->rcUpdate)) {
    SendMessage(hWnd, WM_PAINT, 0, 0);
  }
}

/*
 * Places, shows, minimizes, maximizes and raises windows, and finds the window at a point. Changes
 * of place go through PlaceWindow: LayOutAt stores the rectangle, asks the window for its client
 * area and reshapes the surface, then SendSizeMove reports the result. The state bits in the style
 * are changed before placing, so that WM_SIZE carries the new state. Messages run the program's
 * code, which may destroy the window, so a Wnd is checked against its handle again before it is
 * used after a send.
 */
#include "user/core/window_pos.h"

#include <algorithm>

#include "user/core/desktop_state.h"
#include "user/core/focus.h"
#include "user/core/nonclient.h"
#include "user/core/paint.h"

namespace wpl::user {

namespace {

// Where the next window placed with CW_USEDEFAULT goes: each one a caption
// lower and further right than the one before, starting over near the top
// left before it would leave the upper part of the screen.
struct CascadeState {
  // Counts placements, not pixels; NextCascadePosition wraps it.
  int cascade = 0;
};
CascadeState& State() { return DesktopPart<CascadeState>(); }

RECT ParentClientArea(const Wnd& w) {
  const Wnd* p = GetWnd(w.hwndParent);
  return p ? ClientSize(*p) : RECT{0, 0, 0, 0};
}

RECT MaximizedRect(const Wnd& w) {
  // The frame lies just outside the parent's client area (the screen).
  const int f = FrameThickness(FrameOf(w.style, w.fModalFrame));
  // With a frame of 4 and a parent area of 640 by 480 this gives (-4, -4, 644, 484).
  RECT rc = ParentClientArea(w);
  InflateRect(&rc, f, f);
  return rc;
}

// The first place in the rows of icons along the bottom of the screen that
// no other minimized window takes.  A title of more than two lines makes
// the window taller upwards, its bottom on the row's.
RECT FreeIconSlot(const Wnd& w) {
  const POINT slot = IconSlotSize();
  const RECT area = ParentClientArea(w);
  const int gap = 4;
  // In an area 640 wide, slots of 76 with the gap of 4 give 636 / 80 = 7 per row. At least 1, as
  // the loop below divides by it.
  const int perRow = std::max(1, (area.right - gap) / (slot.x + gap));
  std::vector<POINT> taken;
  if (const Wnd* p = GetWnd(w.hwndParent)) {
    for (HWND h : p->children) {
      const Wnd* o = GetWnd(h);
      if (o && o != &w && o->Iconic()) {
        // The left and bottom edges identify a slot, because the height varies with the title.
        taken.push_back(POINT{o->rcWindow.left, o->rcWindow.bottom});
      }
    }
  }
  for (int i = 0;; ++i) {
    const int x = gap + (i % perRow) * (slot.x + gap);
    const int bottom = area.bottom - (i / perRow) * (slot.y + gap) - gap;
    const bool used = std::any_of(taken.begin(), taken.end(), [&](POINT pt) {
      return pt.x == x && pt.y == bottom;
    });
    // Once the rows have climbed to the top, a slot is accepted even if taken; otherwise a full
    // screen would keep the loop running.
    if (!used || bottom < slot.y) {
      return RECT{x, bottom - IconHeight(w.text), x + slot.x, bottom};
    }
  }
}

WORD SizeType(const Wnd& w) {
  if (w.Iconic()) return SIZEICONIC;
  if (w.Zoomed()) return SIZEFULLSCREEN;
  return SIZENORMAL;
}

// Children are tried topmost first and the first match decides. A disabled child answers 0, so its
// parent is found instead and no sibling beneath it is tried. A point on the frame, or on an icon,
// belongs to that window itself.
HWND FindAt(const Wnd& parent, POINT pt, const std::vector<HWND>& skip) {
  for (HWND h : parent.children) {
    const Wnd* c = GetWnd(h);
    if (!c || !c->Visible()) continue;
    const RECT rcScreen = ScreenRect(*c);
    if (!PtInRect(&rcScreen, pt)) continue;
    if (std::find(skip.begin(), skip.end(), h) != skip.end()) continue;
    if (c->IsChild() && c->Disabled()) return 0;
    if (c->Iconic()) return h;
    const RECT client = ClientScreenRect(*c);
    if (!PtInRect(&client, pt)) return h;
    const HWND inner = FindAt(*c, pt, skip);
    return inner ? inner : h;
  }
  return 0;
}

// The window's surface at its new size: the client pixels stay with the
// client area, the rest is the window colour.  At the same size it is done
// in place, so that the window never holds two surfaces at once.
void Reshape(Surface& surface, int cx, int cy, const RECT& oldClient,
             const RECT& client) {
  const uint32_t fill = PixelFromColor(GetSysColor(COLOR_WINDOW));
  if (surface.cx != cx || surface.cy != cy) {
    Surface next(cx, cy, fill);
    next.Blit(client.left, client.top, surface, oldClient);
    surface = std::move(next);
  } else {
    // Nothing kept is the empty rectangle at (0, 0): the second fill then
    // covers it all.
    const RECT kept = surface.Blit(client.left, client.top, surface, oldClient);
    // The four fills go above, below, left and right of the kept pixels. With (4, 20, 96, 46) kept
    // on 100 by 50, they cover rows 0 to 20 and 46 to 50, then columns 0 to 4 and 96 to 100
    // between them.
    surface.Fill(RECT{0, 0, cx, kept.top}, fill);
    surface.Fill(RECT{0, kept.bottom, cx, cy}, fill);
    surface.Fill(RECT{0, kept.top, kept.left, kept.bottom}, fill);
    surface.Fill(RECT{kept.right, kept.top, cx, kept.bottom}, fill);
  }
  surface.rcDamage = surface.Bounds();
}

}  // namespace

// With a caption of 20 and a frame of 4 the step is 24. A screen 480 high has room for 480 / 3 /
// 24 = 6 places, from 0 to 120, and the seventh window is at 0 again. The minimum of 1 keeps the
// remainder defined when the screen height is 0.
POINT NextCascadePosition() {
  const int step =
      GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
  const int room = std::max(1, GetSystemMetrics(SM_CYSCREEN) / 3 / step);
  const int n = State().cascade++ % room;
  return POINT{step * n, step * n};
}

// Reports what changed but leaves WM_SIZE and WM_MOVE to the caller. A pure move ends early, since
// surface and client area are relative to the window; fForce lays out all the same.
Moved LayOutAt(Wnd& w, const RECT& rc, bool fRepaint, bool fForce) {
  const HWND hwnd = w.hwnd;
  const RECT old = w.rcWindow;
  Moved m{old.right - old.left != rc.right - rc.left ||
              old.bottom - old.top != rc.bottom - rc.top,
          old.left != rc.left || old.top != rc.top};
  w.rcWindow = rc;
  if (!m.fSized && !fForce) return m;

  // Goes in as the window rectangle and comes back as the client rectangle, both in the parent's
  // coordinates.
  RECT calc = rc;
  SendMessage(hwnd, WM_NCCALCSIZE, 0, MAKEFARPTR(&calc));
  if (GetWnd(hwnd) != &w) return m;
  const int cx = rc.right - rc.left;
  const int cy = rc.bottom - rc.top;
  OffsetRect(&calc, -rc.left, -rc.top);
  // Keeps the client area on the surface and its size from going negative. In a window 10 high
  // whose handler puts the client top at 24, top and bottom both become 10 and the client is
  // empty.
  RECT client{std::clamp(calc.left, 0, cx), std::clamp(calc.top, 0, cy), 0, 0};
  client.right = std::clamp(calc.right, client.left, cx);
  client.bottom = std::clamp(calc.bottom, client.top, cy);

  // The client pixels stay with the client area.
  const RECT oldClient = w.rcClient;
  Reshape(w.surface, cx, cy, oldClient, client);
  w.rcClient = client;
  w.fNcDirty = true;

  const int cxOld = oldClient.right - oldClient.left;
  const int cyOld = oldClient.bottom - oldClient.top;
  const int cxNew = client.right - client.left;
  const int cyNew = client.bottom - client.top;
  const RECT keep = ClientSize(w);
  // A part waiting to be painted may now lie outside the smaller client area.
  IntersectRect(&w.rcUpdate, &w.rcUpdate, &keep);
  if (fRepaint) {
    const WORD cs = w.pClass ? w.pClass->style : 0;
    const bool fMovedClient =
        client.left != oldClient.left || client.top != oldClient.top;
    if (fMovedClient || ((cs & CS_HREDRAW) && cxNew != cxOld) ||
        ((cs & CS_VREDRAW) && cyNew != cyOld)) {
      InvalidateWholeClient(w, true);
    } else {
      // Only the new strips need painting: growing from 100 by 50 to 120 by 60 adds (100, 0, 120,
      // 60) and (0, 50, 120, 60). Shrinking adds none.
      if (cxNew > cxOld)
        InvalidateClient(w, RECT{cxOld, 0, cxNew, cyNew}, true);
      if (cyNew > cyOld)
        InvalidateClient(w, RECT{0, cyOld, cxNew, cyNew}, true);
    }
  }
  return m;
}

void SendSizeMove(Wnd& w, bool fSized, bool fMoved) {
  const HWND hwnd = w.hwnd;
  // The first report carries both messages, whatever changed. The flag is cleared before sending,
  // so a nested call from a handler reports just its own change.
  if (w.fSizeMovePending) fSized = fMoved = true;
  w.fSizeMovePending = false;
  if (fSized) {
    const RECT size = ClientSize(w);
    SendMessage(hwnd, WM_SIZE, SizeType(w), MAKELONG(size.right, size.bottom));
  }
  // Looked up again because WM_SIZE may have destroyed the window. The position is read only now,
  // so it includes a move made by that handler.
  Wnd* pw = GetWnd(hwnd);
  if (fMoved && pw) {
    SendMessage(hwnd, WM_MOVE, 0,
                MAKELONG(pw->rcWindow.left + pw->rcClient.left,
                         pw->rcWindow.top + pw->rcClient.top));
  }
}

void PlaceWindow(Wnd& w, const RECT& rc, bool fRepaint) {
  const HWND hwnd = w.hwnd;
  const Moved m = LayOutAt(w, rc, fRepaint, false);
  if (GetWnd(hwnd) == &w && (m.fSized || m.fMoved)) {
    SendSizeMove(w, m.fSized, m.fMoved);
  }
}

void ReLayOut(Wnd& w) {
  const HWND hwnd = w.hwnd;
  const RECT old = ClientSize(w);
  LayOutAt(w, w.rcWindow, true, true);
  // While the first WM_SIZE is still pending, it will carry this new size as well.
  if (GetWnd(hwnd) != &w || w.fSizeMovePending) return;
  const RECT now = ClientSize(w);
  if (now.right != old.right || now.bottom != old.bottom) {
    SendSizeMove(w, true, false);
  }
}

// WM_SHOWWINDOW is sent while the window still counts as hidden; an already visible window gets no
// message.
void ShowWnd(Wnd& w) {
  if (w.Visible()) return;
  const HWND hwnd = w.hwnd;
  SendMessage(hwnd, WM_SHOWWINDOW, TRUE, 0);
  if (GetWnd(hwnd) != &w) return;
  w.style |= WS_VISIBLE;
  w.fNcDirty = true;
  InvalidateWholeClient(w, true);
}

void HideWnd(Wnd& w) {
  if (!w.Visible()) return;
  const HWND hwnd = w.hwnd;
  SendMessage(hwnd, WM_SHOWWINDOW, FALSE, 0);
  if (GetWnd(hwnd) != &w) return;
  // The window stops being visible before activation, focus and capture are taken from it.
  w.style &= ~WS_VISIBLE;
  ActivateNextIfActive(hwnd, true);
  DropFocusWithin(hwnd);
  DropCaptureWithin(hwnd);
}

void MinimizeWnd(Wnd& w) {
  if (w.Iconic()) return;
  if (w.Zoomed()) {
    // A maximized window keeps its rcNormal, which holds the rectangle from before it was
    // maximized.
    w.fRestoreToMaximized = true;
  } else {
    w.fRestoreToMaximized = false;
    w.rcNormal = w.rcWindow;
  }
  w.style = (w.style | WS_MINIMIZE) & ~WS_MAXIMIZE;
  DropFocusWithin(w.hwnd);
  const HWND hwnd = w.hwnd;
  PlaceWindow(w, FreeIconSlot(w), true);
  if (GetWnd(hwnd) == &w) InvalidateWholeClient(w, true);
}

void FitIconToTitle(Wnd& w) {
  if (!w.Iconic()) return;
  const RECT rc = w.rcWindow;
  const int cy = IconHeight(w.text);
  if (rc.bottom - rc.top == cy) return;
  // The bottom edge stays on its row: with the bottom at 476, a height going from 32 to 48 moves
  // the top from 444 to 428.
  PlaceWindow(w, RECT{rc.left, rc.bottom - cy, rc.right, rc.bottom}, true);
}

void MaximizeWnd(Wnd& w) {
  if (w.Zoomed()) return;
  // For an icon, rcWindow is the icon's slot; rcNormal was already saved when it was minimized.
  if (!w.Iconic()) w.rcNormal = w.rcWindow;
  const RECT rc = MaximizedRect(w);
  w.style = (w.style | WS_MAXIMIZE) & ~WS_MINIMIZE;
  const HWND hwnd = w.hwnd;
  PlaceWindow(w, rc, true);
  if (GetWnd(hwnd) == &w) InvalidateWholeClient(w, true);
}

// False means that the icon refused to open (0 from WM_QUERYOPEN) or the window is gone. A window
// in its normal state needs nothing and answers true.
bool RestoreWnd(Wnd& w) {
  const HWND hwnd = w.hwnd;
  RECT rc = w.rcNormal;
  if (w.Iconic()) {
    if (!SendMessage(hwnd, WM_QUERYOPEN, 0, 0)) return false;
    if (GetWnd(hwnd) != &w) return false;
    // An icon made from a maximized window opens maximized again, and rcNormal stays as it was for
    // a later restore.
    if (w.fRestoreToMaximized) {
      rc = MaximizedRect(w);
      w.style |= WS_MAXIMIZE;
    }
    w.style &= ~WS_MINIMIZE;
  } else if (w.Zoomed()) {
    w.style &= ~WS_MAXIMIZE;
  } else {
    return true;
  }
  w.fRestoreToMaximized = false;
  PlaceWindow(w, rc, true);
  if (GetWnd(hwnd) == &w) InvalidateWholeClient(w, true);
  return true;
}

HWND WindowAt(POINT ptScreen, const std::vector<HWND>& skip) {
  const Wnd* desktop = GetWnd(DesktopHwnd());
  if (!desktop) return 0;
  const HWND h = FindAt(*desktop, ptScreen, skip);
  // The desktop is the answer where no other window is hit; 0 means there is no desktop window.
  return h ? h : DesktopHwnd();
}

}  // namespace wpl::user

using namespace wpl::user;

// Answers whether the window was visible before the call, not whether the call worked. Each step
// may destroy the window, hence the lookups between them.
BOOL ShowWindow(HWND hWnd, int nCmdShow) {
  Wnd* w = GetWnd(hWnd);
  if (!w || hWnd == DesktopHwnd()) return FALSE;
  const BOOL wasVisible = w->Visible();
  bool fActivate = false;
  switch (nCmdShow) {
    case SW_HIDE:
      HideWnd(*w);
      return wasVisible;
    case SW_SHOWMINIMIZED:
      ShowWnd(*w);
      if (GetWnd(hWnd)) MinimizeWnd(*w);
      fActivate = true;
      break;
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
      ShowWnd(*w);
      if (GetWnd(hWnd)) MinimizeWnd(*w);
      // SW_MINIMIZE passes activation on to another window; SW_SHOWMINNOACTIVE does not.
      if (nCmdShow == SW_MINIMIZE) ActivateNextIfActive(hWnd, false);
      break;
    case SW_SHOWMAXIMIZED:
      ShowWnd(*w);
      if (GetWnd(hWnd)) MaximizeWnd(*w);
      fActivate = true;
      break;
    case SW_SHOWNOACTIVATE:
      ShowWnd(*w);
      if (GetWnd(hWnd)) RestoreWnd(*w);
      break;
    case SW_SHOWNA:
      ShowWnd(*w);
      break;
    case SW_SHOW:
      ShowWnd(*w);
      fActivate = true;
      break;
    default:  // SW_SHOWNORMAL, SW_RESTORE
      ShowWnd(*w);
      if (GetWnd(hWnd)) RestoreWnd(*w);
      fActivate = true;
      break;
  }
  w = GetWnd(hWnd);
  if (!w) return wasVisible;
  if (fActivate && IsTopLevel(*w) && !w->fNeverActivate && !w->Disabled()) {
    if (GetActiveWindow() != hWnd) {
      wpl::user::ActivateWindow(hWnd, WA_ACTIVE);
    } else if (!GetFocus() && !w->Iconic()) {
      SetFocus(hWnd);  // back from an icon: the focus returns
    }
  }
  w = GetWnd(hWnd);
  // Reached with the flag still set when showing did not change the rectangle, as on a plain first
  // SW_SHOW.
  if (w && w->fSizeMovePending) SendSizeMove(*w, true, true);
  return wasVisible;
}

void MoveWindow(HWND hWnd, int x, int y, int nWidth, int nHeight,
                BOOL bRepaint) {
  Wnd* w = GetWnd(hWnd);
  if (!w || hWnd == DesktopHwnd()) return;
  // Negative sizes count as 0.
  PlaceWindow(*w, RECT{x, y, x + std::max(nWidth, 0), y + std::max(nHeight, 0)},
              bRepaint);
}

void BringWindowToTop(HWND hWnd) {
  Wnd* w = GetWnd(hWnd);
  if (!w || hWnd == DesktopHwnd()) return;
  RaiseWnd(*w);
  if (!IsTopLevel(*w)) return;
  // Owned windows stay above their owner, in their order.
  Wnd* desktop = GetWnd(DesktopHwnd());
  // A copy, since raising windows reorders the desktop's own list.
  const std::vector<HWND> tops = desktop->children;
  // Goes from the bottom up because each raise puts a window on top. With A above B, B is raised
  // first and A after it, so A ends above B again. The recursion brings along windows owned by
  // these.
  for (auto it = tops.rbegin(); it != tops.rend(); ++it) {
    Wnd* o = GetWnd(*it);
    if (o && o->hwndOwner == hWnd) BringWindowToTop(*it);
  }
}

BOOL IsIconic(HWND hWnd) {
  const Wnd* w = GetWnd(hWnd);
  return w && w->Iconic();
}

BOOL IsZoomed(HWND hWnd) {
  const Wnd* w = GetWnd(hWnd);
  return w && w->Zoomed();
}

// An unknown window gives an empty rectangle, whereas ClientToScreen and ScreenToClient leave the
// point as it is.
void GetClientRect(HWND hWnd, LPRECT lpRect) {
  if (!lpRect) return;
  const Wnd* w = GetWnd(hWnd);
  *lpRect = w ? ClientSize(*w) : RECT{0, 0, 0, 0};
}

void GetWindowRect(HWND hWnd, LPRECT lpRect) {
  if (!lpRect) return;
  const Wnd* w = GetWnd(hWnd);
  *lpRect = w ? ScreenRect(*w) : RECT{0, 0, 0, 0};
}

void ClientToScreen(HWND hWnd, LPPOINT lpPoint) {
  const Wnd* w = GetWnd(hWnd);
  if (!w || !lpPoint) return;
  const POINT o = ClientOrigin(*w);
  lpPoint->x += o.x;
  lpPoint->y += o.y;
}

void ScreenToClient(HWND hWnd, LPPOINT lpPoint) {
  const Wnd* w = GetWnd(hWnd);
  if (!w || !lpPoint) return;
  const POINT o = ClientOrigin(*w);
  lpPoint->x -= o.x;
  lpPoint->y -= o.y;
}

HWND WindowFromPoint(POINT pt) { return WindowAt(pt); }

// A window's own scroll bars (WS_VSCROLL, WS_HSCROLL): their ranges and
// positions, their look in the non-client area, and the tracking of a press
// on an arrow, a page area or the thumb.
#include <algorithm>
#include <unordered_map>

#include "user/controls/scrollbar_internal.h"
#include "user/controls/scrollbar_layout.h"
#include "user/core/desktop_state.h"
#include "user/core/message_kinds.h"
#include "user/core/solid_fill.h"
#include "user/core/window_internal.h"

namespace wpl::scrollbar {

namespace {

// The timer that repeats a held arrow or page area, and its delays.
constexpr int kRepeatTimer = 0xFFFE;
constexpr WORD kFirstRepeatMs = 400;
constexpr WORD kRepeatMs = 50;

struct BarState {
  Range range{0, 100, 0};  // a new window's bars run from 0 to 100
  // While the bar is being tracked: the part held down and whether the
  // mouse is still on it, and for the thumb where it is being dragged.
  Part pressed = Part::None;
  bool fHeldOver = false;
  int dragOffset = -1;
};

struct WindowBars {
  BarState bars[2];  // SB_HORZ, SB_VERT
};

struct ScrollBarState {
  std::unordered_map<HWND, WindowBars> mapBars;
};
ScrollBarState& State() { return user::DesktopPart<ScrollBarState>(); }

BarState* StateOf(HWND hwnd, int nBar) {
  if ((nBar != SB_HORZ && nBar != SB_VERT) || !IsWindow(hwnd)) return nullptr;
  return &State().mapBars[hwnd].bars[nBar];
}

DWORD StyleBit(int nBar) { return nBar == SB_VERT ? WS_VSCROLL : WS_HSCROLL; }

bool Shown(HWND hwnd, int nBar) {
  return (GetWindowLong(hwnd, GWL_STYLE) & StyleBit(nBar)) != 0;
}

Layout LayoutOf(const RECT& rcBar, int nBar, const BarState& state) {
  bool fVert = nBar == SB_VERT;
  int arrow = GetSystemMetrics(fVert ? SM_CYVSCROLL : SM_CXHSCROLL);
  int thumb = GetSystemMetrics(fVert ? SM_CYVTHUMB : SM_CXHTHUMB);
  return Layout(rcBar, fVert, arrow, thumb, state.range);
}

// The bar in screen coordinates, for tracking the mouse.
Layout ScreenLayout(HWND hwnd, int nBar, const BarState& state) {
  RECT rc = user::ScrollBarRect(hwnd, nBar);
  RECT rcWindow = user::WindowRectOnScreen(hwnd);
  OffsetRect(&rc, rcWindow.left, rcWindow.top);
  return LayoutOf(rc, nBar, state);
}

void Redraw(HWND hwnd, int nBar) {
  if (Shown(hwnd, nBar)) user::InvalidateNonClient(hwnd);
}

// Shows or hides the bar, as a range with nothing to scroll asks.
void ShowBar(HWND hwnd, int nBar, bool fShow) {
  LONG style = GetWindowLong(hwnd, GWL_STYLE);
  LONG newStyle = fShow ? style | StyleBit(nBar) : style & ~StyleBit(nBar);
  if (newStyle == style) return;
  SetWindowLong(hwnd, GWL_STYLE, newStyle);
  user::RecalcNonClient(hwnd);
}

using user::FillSolid;

// Drawing along a bar: the parts are separated by one-pixel lines across the
// bar, and a line along its inner edge parts it from the client area; the
// window's border is its outer edge.
class BarPainter {
 public:
  BarPainter(HDC hdc, const Layout& layout)
      : hdc_(hdc), rc_(layout.Bar()), fVert_(layout.Vertical()) {}

  int Length() const {
    return fVert_ ? rc_.bottom - rc_.top : rc_.right - rc_.left;
  }
  // The inside of the bar from offset `from` to `to`, the inner edge left
  // out.
  RECT Inside(int from, int to) const {
    return fVert_
               ? RECT{rc_.left + 1, rc_.top + from, rc_.right, rc_.top + to}
               : RECT{rc_.left + from, rc_.top + 1, rc_.left + to, rc_.bottom};
  }
  void Edge(COLORREF cr) const {
    RECT rc = rc_;
    (fVert_ ? rc.right : rc.bottom) = (fVert_ ? rc.left : rc.top) + 1;
    FillSolid(hdc_, rc, cr);
  }
  void LineAcross(int at, COLORREF cr) const {
    if (at >= 0 && at < Length()) FillSolid(hdc_, Inside(at, at + 1), cr);
  }
  // An arrow head on a stem pointing to the bar's start (fUp) or end, in
  // the middle of the box [from, to).
  void Arrow(int from, int to, bool fUp, COLORREF cr) const {
    RECT box = Inside(from, to);
    int along = to - from;
    int across = fVert_ ? box.right - box.left : box.bottom - box.top;
    int head = std::max(1, std::min(along, across) / 4);
    int stem = std::max(1, head / 2);
    int tip = (along - 2 * head) / 2;
    int mid = across / 2;
    auto block = [&](int a0, int a1, int c0, int c1) {
      int p0 = fUp ? a0 : along - a1, p1 = fUp ? a1 : along - a0;
      RECT r =
          fVert_
              ? RECT{box.left + c0, box.top + p0, box.left + c1, box.top + p1}
              : RECT{box.left + p0, box.top + c0, box.left + p1, box.top + c1};
      FillSolid(hdc_, r, cr);
    };
    for (int i = 0; i < head; ++i)
      block(tip + i, tip + i + 1, mid - i, mid + i + 1);
    block(tip + head, tip + 2 * head, mid - stem, mid + stem + 1);
  }

 private:
  HDC hdc_;
  RECT rc_;
  bool fVert_;
};

}  // namespace

void DrawNonClient(HWND hwnd, int nBar, HDC hdc, const RECT& rcBar) {
  BarState* state = StateOf(hwnd, nBar);
  if (!state) return;
  Layout layout = LayoutOf(rcBar, nBar, *state);
  BarPainter p(hdc, layout);
  COLORREF crLine = GetSysColor(COLOR_WINDOWFRAME);
  COLORREF crBox = GetSysColor(COLOR_WINDOW);
  COLORREF crInk = GetSysColor(COLOR_WINDOWTEXT);
  int length = p.Length();
  int arrow = layout.Arrow();
  auto held = [&](Part part) {
    return state->pressed == part && state->fHeldOver;
  };

  FillSolid(hdc, rcBar, GetSysColor(COLOR_SCROLLBAR));
  p.Edge(crLine);
  // The arrow boxes, a held one inverted.
  for (bool fUp : {true, false}) {
    int from = fUp ? 0 : length - arrow + 1;
    int to = fUp ? arrow - 1 : length;
    bool fHeld = held(fUp ? Part::LineUp : Part::LineDown);
    FillSolid(hdc, p.Inside(from, to), fHeld ? crInk : crBox);
    p.Arrow(from, to, fUp, fHeld ? crBox : crInk);
    p.LineAcross(fUp ? arrow - 1 : length - arrow, crLine);
  }
  // The thumb: a box whose end lines lie on the arrows' lines at either end
  // of its travel.
  if (layout.HasThumb()) {
    int at = state->dragOffset >= 0 ? state->dragOffset : layout.ThumbOffset();
    int end = at + layout.ThumbSize();
    FillSolid(hdc, p.Inside(at, end), crBox);
    p.LineAcross(at - 1, crLine);
    p.LineAcross(end, crLine);
    // A held page area shows inverted while the mouse stays on it.
    if (held(Part::PageUp) && at - 1 > arrow) {
      RECT rc = p.Inside(arrow, at - 1);
      InvertRect(hdc, &rc);
    }
    if (held(Part::PageDown) && end + 1 < length - arrow) {
      RECT rc = p.Inside(end + 1, length - arrow);
      InvertRect(hdc, &rc);
    }
  }
}

void ForgetWindow(HWND hwnd) { State().mapBars.erase(hwnd); }

void TrackClick(HWND hwnd, int nBar, POINT ptScreen) {
  BarState* state = StateOf(hwnd, nBar);
  if (!state || !Shown(hwnd, nBar)) return;
  Part part = ScreenLayout(hwnd, nBar, *state).HitTest(ptScreen);
  if (part == Part::None) return;
  unsigned msgScroll = nBar == SB_VERT ? WM_VSCROLL : WM_HSCROLL;
  auto send = [&](int code, int pos) {
    SendMessage(hwnd, msgScroll, code, MAKELONG(pos, 0));
  };
  auto codeOf = [](Part p) {
    switch (p) {
      case Part::LineUp:
        return SB_LINEUP;
      case Part::LineDown:
        return SB_LINEDOWN;
      case Part::PageUp:
        return SB_PAGEUP;
      default:
        return SB_PAGEDOWN;
    }
  };

  SetCapture(hwnd);
  state->pressed = part;
  state->fHeldOver = true;
  POINT ptMouse = ptScreen;
  int grab = 0;  // for the thumb: the press's distance from its edge
  int lastPos = state->range.pos;
  if (part == Part::Thumb) {
    Layout layout = ScreenLayout(hwnd, nBar, *state);
    state->dragOffset = layout.ThumbOffset();
    grab = layout.OffsetOf(ptScreen) - state->dragOffset;
  } else {
    send(codeOf(part), 0);
    SetTimer(hwnd, kRepeatTimer, kFirstRepeatMs, nullptr);
  }
  Redraw(hwnd, nBar);

  MSG msg;
  bool fQuit = false;
  for (;;) {
    if (!GetMessage(&msg, 0, 0, 0)) {
      fQuit = true;
      break;
    }
    state = StateOf(hwnd, nBar);
    if (!state) break;  // the window went away meanwhile
    if (msg.message == WM_LBUTTONUP || msg.message == WM_NCLBUTTONUP) break;
    if (msg.message == WM_MOUSEMOVE || msg.message == WM_NCMOUSEMOVE) {
      // Client messages under the capture, or screen points over a frame.
      ptMouse = MAKEPOINT(msg.lParam);
      if (msg.message == WM_MOUSEMOVE) ClientToScreen(msg.hwnd, &ptMouse);
      Layout layout = ScreenLayout(hwnd, nBar, *state);
      if (part == Part::Thumb) {
        state->dragOffset =
            std::clamp(layout.OffsetOf(ptMouse) - grab, layout.Arrow(),
                       layout.Arrow() + layout.Travel());
        int pos = layout.PosAtThumbOffset(state->dragOffset);
        if (pos != lastPos) {
          lastPos = pos;
          send(SB_THUMBTRACK, pos);
        }
      } else {
        state->fHeldOver = layout.HitTest(ptMouse) == part;
      }
      Redraw(hwnd, nBar);
      continue;
    }
    if (msg.message == WM_TIMER && msg.hwnd == hwnd &&
        msg.wParam == kRepeatTimer) {
      SetTimer(hwnd, kRepeatTimer, kRepeatMs, nullptr);
      // A page area repeats until the thumb reaches the mouse.
      state->fHeldOver =
          ScreenLayout(hwnd, nBar, *state).HitTest(ptMouse) == part;
      if (state->fHeldOver) send(codeOf(part), 0);
      Redraw(hwnd, nBar);
      continue;
    }
    if (user::IsMouseMessage(msg.message))
      continue;  // other buttons do nothing while this one is held
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }

  KillTimer(hwnd, kRepeatTimer);
  if (GetCapture() == hwnd) ReleaseCapture();
  if (state) {
    state->pressed = Part::None;
    state->fHeldOver = false;
    state->dragOffset = -1;
    if (part == Part::Thumb) send(SB_THUMBPOSITION, lastPos);
    send(SB_ENDSCROLL, 0);
    Redraw(hwnd, nBar);
  }
  if (fQuit) PostQuitMessage(static_cast<int>(msg.wParam));
}

}  // namespace wpl::scrollbar

using wpl::scrollbar::StateOf;

int SetScrollPos(HWND hWnd, int nBar, int nPos, BOOL bRedraw) {
  auto* state = StateOf(hWnd, nBar);
  if (!state) return 0;
  auto& r = state->range;
  int old = r.pos;
  r.pos = r.Clamp(nPos);
  if (bRedraw) wpl::scrollbar::Redraw(hWnd, nBar);
  return old;
}

int GetScrollPos(HWND hWnd, int nBar) {
  auto* state = StateOf(hWnd, nBar);
  return state ? state->range.pos : 0;
}

void SetScrollRange(HWND hWnd, int nBar, int nMinPos, int nMaxPos,
                    BOOL bRedraw) {
  auto* state = StateOf(hWnd, nBar);
  if (!state) return;
  auto& r = state->range;
  r.min = nMinPos;
  r.max = nMaxPos;
  r.pos = r.Clamp(r.pos);
  // An empty range hides the bar, a real one shows it.
  wpl::scrollbar::ShowBar(hWnd, nBar, nMinPos != nMaxPos);
  if (bRedraw) wpl::scrollbar::Redraw(hWnd, nBar);
}

void GetScrollRange(HWND hWnd, int nBar, LPINT lpMinPos, LPINT lpMaxPos) {
  auto* state = StateOf(hWnd, nBar);
  if (lpMinPos) *lpMinPos = state ? state->range.min : 0;
  if (lpMaxPos) *lpMaxPos = state ? state->range.max : 0;
}

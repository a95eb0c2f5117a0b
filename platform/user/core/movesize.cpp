#include "user/core/movesize.h"

#include <algorithm>
#include <optional>

#include "gdi/gdi_internal.h"
#include "user/core/desktop_state.h"
#include "user/core/message_kinds.h"
#include "user/core/nonclient.h"
#include "user/core/wnd.h"

namespace wpl::user {

namespace {

struct MoveSizeState {
  std::optional<RECT> tracking;  // the outline on the screen, while dragging
  // Every other pixel of the outline is inverted, so that it reads as a grey
  // frame over anything.  The screen's size is the desktop's.
  std::optional<Surface> checker;
};
MoveSizeState& State() { return DesktopPart<MoveSizeState>(); }

const Surface& Checker() {
  if (!State().checker) {
    const int cx = GetSystemMetrics(SM_CXSCREEN);
    const int cy = GetSystemMetrics(SM_CYSCREEN);
    State().checker.emplace(cx, cy, 0);
    for (int y = 0; y < cy; ++y) {
      uint32_t* row = State().checker->Row(y);
      for (int x = y & 1; x < cx; x += 2) row[x] = 0xFFFFFF;
    }
  }
  return *State().checker;
}

int KeyStep() { return gdi::SystemFontMetrics().cxCell; }

// Hands the messages that are not the loop's own on; false when the loop
// must end (WM_QUIT, which goes back into the queue).
bool PassOn(const MSG& m) {
  if (m.message == WM_QUIT) {
    PostQuitMessage(m.wParam);
    return false;
  }
  if (!IsMouseMessage(m.message) && !IsKeyMessage(m.message)) {
    TranslateMessage(&m);
    DispatchMessage(&m);
  }
  return true;
}

// Puts the window where the outline ended (screen coordinates).
void Finish(HWND hwnd, const RECT& rcScreen) {
  Wnd* w = GetWnd(hwnd);
  if (!w) return;
  RECT rc = rcScreen;
  if (Wnd* parent = GetWnd(w->hwndParent)) {
    const POINT o = ClientOrigin(*parent);
    OffsetRect(&rc, -o.x, -o.y);
  }
  MoveWindow(hwnd, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top,
             TRUE);
}

// Which edges a size command moves.
struct Edges {
  bool left, right, top, bottom;
};

Edges EdgesOf(WORD edge) {
  return Edges{
      edge == 1 || edge == 4 || edge == 7, edge == 2 || edge == 5 || edge == 8,
      edge == 3 || edge == 4 || edge == 5, edge == 6 || edge == 7 || edge == 8};
}

WORD EdgeOfKey(WORD vk) {
  switch (vk) {
    case VK_LEFT:
      return 1;
    case VK_RIGHT:
      return 2;
    case VK_UP:
      return 3;
    case VK_DOWN:
      return 6;
    default:
      return 0;
  }
}

RECT Sized(const RECT& start, WORD edge, int dx, int dy) {
  const Edges e = EdgesOf(edge);
  const int cxMin = GetSystemMetrics(SM_CXMINTRACK);
  const int cyMin = GetSystemMetrics(SM_CYMINTRACK);
  RECT rc = start;
  if (e.left) rc.left = std::min(start.left + dx, start.right - cxMin);
  if (e.right) rc.right = std::max(start.right + dx, start.left + cxMin);
  if (e.top) rc.top = std::min(start.top + dy, start.bottom - cyMin);
  if (e.bottom) rc.bottom = std::max(start.bottom + dy, start.top + cyMin);
  return rc;
}

// How far an arrow key moves the outline; nothing for other keys.
POINT ArrowStep(WPARAM vk) {
  switch (vk) {
    case VK_LEFT:
      return POINT{-KeyStep(), 0};
    case VK_RIGHT:
      return POINT{KeyStep(), 0};
    case VK_UP:
      return POINT{0, -KeyStep()};
    case VK_DOWN:
      return POINT{0, KeyStep()};
    default:
      return POINT{0, 0};
  }
}

// What moving and sizing make of the offset that the mouse or the arrow keys
// have reached.
class Drag {
 public:
  virtual ~Drag() = default;
  // Sees each key first; true when the key was used up and moves nothing.
  virtual bool TakeKey(WORD) { return false; }
  virtual RECT Outline(const RECT& start, POINT offset) const = 0;
};

class MoveDrag final : public Drag {
 public:
  RECT Outline(const RECT& start, POINT offset) const override {
    RECT rc = start;
    OffsetRect(&rc, offset.x, offset.y);
    return rc;
  }
};

class SizeDrag final : public Drag {
 public:
  explicit SizeDrag(WORD edge) : edge_(edge) {}

  bool TakeKey(WORD vk) override {
    const WORD keyEdge = EdgeOfKey(vk);
    if (!keyEdge || edge_ != 0) return false;
    edge_ = keyEdge;  // the first arrow picks the edge to move
    return true;
  }

  RECT Outline(const RECT& start, POINT offset) const override {
    return Sized(start, edge_, offset.x, offset.y);
  }

 private:
  WORD edge_;
};

// The loop both share: fMouse when the mouse started it (a release ends it),
// else the keyboard did (a click ends it).
void RunDragLoop(HWND hwnd, bool fMouse, POINT ptScreen, Drag& drag) {
  Wnd* w = GetWnd(hwnd);
  if (!w) return;
  const RECT start = ScreenRect(*w);
  POINT anchor = ptScreen;
  if (!fMouse) GetCursorPos(&anchor);
  POINT offset{0, 0};
  State().tracking = start;
  SetCapture(hwnd);
  bool fAccept = false;
  for (bool fDone = false; !fDone;) {
    MSG m;
    GetMessage(&m, 0, 0, 0);
    if (!IsWindow(hwnd)) break;
    switch (m.message) {
      case WM_MOUSEMOVE:
        offset = POINT{m.pt.x - anchor.x, m.pt.y - anchor.y};
        break;
      case WM_LBUTTONUP:
        fAccept = fDone = fMouse;
        break;
      case WM_LBUTTONDOWN:
        fAccept = fDone = !fMouse;
        break;
      case WM_RBUTTONDOWN:
        fDone = true;
        break;
      case WM_KEYDOWN:
      case WM_SYSKEYDOWN:
        if (m.wParam == VK_RETURN) fAccept = fDone = true;
        if (m.wParam == VK_ESCAPE) fDone = true;
        if (!drag.TakeKey(m.wParam)) {
          const POINT step = ArrowStep(m.wParam);
          offset.x += step.x;
          offset.y += step.y;
        }
        break;
      default:
        fDone = !PassOn(m);
        break;
    }
    State().tracking = drag.Outline(start, offset);
  }
  const RECT end = *State().tracking;
  State().tracking.reset();
  if (GetCapture() == hwnd) ReleaseCapture();
  if (fAccept && !EqualRect(&end, &start)) Finish(hwnd, end);
}

}  // namespace

void RunMoveLoop(HWND hwnd, WORD wHit, POINT ptScreen) {
  MoveDrag drag;
  RunDragLoop(hwnd, wHit != 0, ptScreen, drag);
}

void RunSizeLoop(HWND hwnd, WORD wEdge, POINT ptScreen) {
  SizeDrag drag(wEdge);
  RunDragLoop(hwnd, wEdge != 0, ptScreen, drag);
}

bool TrackCaptionBox(HWND hwnd, int ht) {
  Wnd* w = GetWnd(hwnd);
  if (!w) return false;
  bool fInside = true;
  DrawCaptionBox(*w, ht, true);
  SetCapture(hwnd);
  for (bool fDone = false; !fDone;) {
    MSG m;
    GetMessage(&m, 0, 0, 0);
    w = GetWnd(hwnd);
    if (!w) return false;
    if (m.message == WM_MOUSEMOVE || m.message == WM_LBUTTONUP) {
      const bool fNow = HitTest(*w, m.pt) == ht;
      if (fNow != fInside) DrawCaptionBox(*w, ht, fNow);
      fInside = fNow;
      fDone = m.message == WM_LBUTTONUP;
    } else if (m.message == WM_KEYDOWN && m.wParam == VK_ESCAPE) {
      fInside = false;
      fDone = true;
    } else {
      fDone = !PassOn(m);
      if (fDone) fInside = false;
    }
  }
  if (GetCapture() == hwnd) ReleaseCapture();
  DrawCaptionBox(*w, ht, false);
  return fInside;
}

void AddTrackingOverlays(std::vector<Overlay>& overlays, size_t aboveLayer) {
  if (!State().tracking) return;
  const RECT& rc = *State().tracking;
  const int t = GetSystemMetrics(SM_CXFRAME);
  const RECT everywhere{-0x8000, -0x8000, 0x7FFF, 0x7FFF};
  const RECT bands[] = {{rc.left, rc.top, rc.right, rc.top + t},
                        {rc.left, rc.bottom - t, rc.right, rc.bottom},
                        {rc.left, rc.top + t, rc.left + t, rc.bottom - t},
                        {rc.right - t, rc.top + t, rc.right, rc.bottom - t}};
  for (const RECT& band : bands) {
    Overlay ov;
    ov.rc = band;
    ov.rcClip = everywhere;
    ov.mask = &Checker();
    ov.aboveLayer = aboveLayer;
    overlays.push_back(ov);
  }
}

}  // namespace wpl::user

#include "user/core/caret.h"

#include <optional>

#include "gdi/gdi_internal.h"
#include "user/core/desktop_state.h"
#include "user/core/message_queue.h"
#include "user/core/wnd.h"

namespace wpl::user {

namespace {

constexpr WORD kDefaultBlinkTime = 500;

struct Caret {
  HWND owner = 0;
  int cx = 0;
  int cy = 0;
  // A copy of the bitmap's pixels: the program may delete its bitmap while
  // the caret still lives.
  std::optional<Surface> mask;
  POINT pos{0, 0};
  int hideCount = 1;  // a new caret starts hidden
  bool fBlinkOn = true;
  uint64_t nextBlink = 0;
};

struct CaretState {
  Caret caret;
  WORD blinkTime = kDefaultBlinkTime;
};
CaretState& State() { return DesktopPart<CaretState>(); }

bool Showing() {
  const Wnd* w = GetWnd(State().caret.owner);
  return w && State().caret.hideCount == 0 && IsShown(*w) && !w->Iconic();
}

// Showing, moving or shaping the caret shows it at once and starts the
// blink period over.
void RestartBlink() {
  State().caret.fBlinkOn = true;
  State().caret.nextBlink = Now() + State().blinkTime;
}

}  // namespace

void BlinkCaret(uint64_t now) {
  Caret& caret = State().caret;
  if (!Showing() || now < caret.nextBlink) return;
  caret.fBlinkOn = !caret.fBlinkOn;
  // Kept to its own schedule, so that a blink that waited for another
  // wake-up keeps meeting that wake-up's successors.
  caret.nextBlink += State().blinkTime;
  if (caret.nextBlink <= now) caret.nextBlink = now + State().blinkTime;
}

std::optional<uint64_t> NextCaretBlink(std::optional<uint64_t> wake) {
  if (!Showing()) return std::nullopt;
  const uint64_t due = State().caret.nextBlink;
  // A fifth of a blink late is not seen, and an idle program's wake-ups
  // are most of what it costs.
  if (wake && *wake >= due && *wake - due <= State().blinkTime / 5u)
    return wake;
  return due;
}

std::optional<Overlay> CaretOverlay(HWND hwnd, const RECT& rcClip) {
  if (hwnd != State().caret.owner || !Showing() || !State().caret.fBlinkOn) {
    return std::nullopt;
  }
  const Wnd* w = GetWnd(hwnd);
  const POINT o = ClientOrigin(*w);
  Overlay ov;
  ov.rc = RECT{o.x + State().caret.pos.x, o.y + State().caret.pos.y,
               o.x + State().caret.pos.x + State().caret.cx,
               o.y + State().caret.pos.y + State().caret.cy};
  const RECT client = ClientScreenRect(*w);
  if (!IntersectRect(&ov.rcClip, &client, &rcClip)) return std::nullopt;
  ov.mask = State().caret.mask ? &*State().caret.mask : nullptr;
  return ov;
}

HWND CaretOwner() { return State().caret.owner; }

void DestroyCaretWithin(HWND hwnd) {
  if (State().caret.owner && IsWithin(State().caret.owner, hwnd))
    DestroyCaret();
}

}  // namespace wpl::user

using namespace wpl::user;

void CreateCaret(HWND hWnd, HBITMAP hBitmap, int nWidth, int nHeight) {
  if (!GetWnd(hWnd)) return;
  DestroyCaret();
  State().caret.owner = hWnd;
  // hBitmap 1 asks for a grey caret: it is drawn like a solid one.
  const wpl::Surface* bits =
      hBitmap > 1 ? wpl::gdi::BitmapSurface(hBitmap) : nullptr;
  if (bits) {
    State().caret.mask = *bits;
    State().caret.cx = bits->cx;
    State().caret.cy = bits->cy;
  } else {
    State().caret.cx = nWidth > 0 ? nWidth : GetSystemMetrics(SM_CXBORDER);
    State().caret.cy = nHeight > 0 ? nHeight : GetSystemMetrics(SM_CYBORDER);
  }
  State().caret.hideCount = 1;
  RestartBlink();
}

void DestroyCaret(void) { State().caret = Caret{}; }

void SetCaretPos(int x, int y) {
  if (!State().caret.owner) return;
  State().caret.pos = POINT{x, y};
  RestartBlink();
}

void GetCaretPos(LPPOINT lpPoint) {
  if (lpPoint) *lpPoint = State().caret.pos;
}

void ShowCaret(HWND hWnd) {
  if (!State().caret.owner || (hWnd && hWnd != State().caret.owner)) return;
  if (State().caret.hideCount > 0 && --State().caret.hideCount == 0)
    RestartBlink();
}

void HideCaret(HWND hWnd) {
  if (!State().caret.owner || (hWnd && hWnd != State().caret.owner)) return;
  ++State().caret.hideCount;
}

void SetCaretBlinkTime(WORD wMSeconds) {
  State().blinkTime = std::max<WORD>(wMSeconds, 1);
}

WORD GetCaretBlinkTime(void) { return State().blinkTime; }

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
  if (!Showing() || now < State().caret.nextBlink) return;
  State().caret.fBlinkOn = !State().caret.fBlinkOn;
  State().caret.nextBlink = now + State().blinkTime;
}

std::optional<uint64_t> NextCaretBlink() {
  if (!Showing()) return std::nullopt;
  return State().caret.nextBlink;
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

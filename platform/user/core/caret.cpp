#include "user/core/caret.h"

#include <optional>

#include "gdi/gdi_internal.h"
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

Caret caret;
WORD blinkTime = kDefaultBlinkTime;

bool Showing() {
  const Wnd* w = GetWnd(caret.owner);
  return w && caret.hideCount == 0 && IsShown(*w) && !w->Iconic();
}

// Showing, moving or shaping the caret shows it at once and starts the
// blink period over.
void RestartBlink() {
  caret.fBlinkOn = true;
  caret.nextBlink = Now() + blinkTime;
}

}  // namespace

void BlinkCaret(uint64_t now) {
  if (!Showing() || now < caret.nextBlink) return;
  caret.fBlinkOn = !caret.fBlinkOn;
  caret.nextBlink = now + blinkTime;
}

std::optional<uint64_t> NextCaretBlink() {
  if (!Showing()) return std::nullopt;
  return caret.nextBlink;
}

std::optional<Overlay> CaretOverlay(HWND hwnd, const RECT& rcClip) {
  if (hwnd != caret.owner || !Showing() || !caret.fBlinkOn) {
    return std::nullopt;
  }
  const Wnd* w = GetWnd(hwnd);
  const POINT o = ClientOrigin(*w);
  Overlay ov;
  ov.rc = RECT{o.x + caret.pos.x, o.y + caret.pos.y,
               o.x + caret.pos.x + caret.cx, o.y + caret.pos.y + caret.cy};
  const RECT client = ClientScreenRect(*w);
  if (!IntersectRect(&ov.rcClip, &client, &rcClip)) return std::nullopt;
  ov.mask = caret.mask ? &*caret.mask : nullptr;
  return ov;
}

HWND CaretOwner() { return caret.owner; }

void DestroyCaretWithin(HWND hwnd) {
  if (caret.owner && IsWithin(caret.owner, hwnd)) DestroyCaret();
}

void ResetCaret() {
  caret = Caret{};
  blinkTime = kDefaultBlinkTime;
}

}  // namespace wpl::user

using namespace wpl::user;

void CreateCaret(HWND hWnd, HBITMAP hBitmap, int nWidth, int nHeight) {
  if (!GetWnd(hWnd)) return;
  DestroyCaret();
  caret.owner = hWnd;
  // hBitmap 1 asks for a grey caret: it is drawn like a solid one.
  const wpl::Surface* bits =
      hBitmap > 1 ? wpl::gdi::BitmapSurface(hBitmap) : nullptr;
  if (bits) {
    caret.mask = *bits;
    caret.cx = bits->cx;
    caret.cy = bits->cy;
  } else {
    caret.cx = nWidth > 0 ? nWidth : GetSystemMetrics(SM_CXBORDER);
    caret.cy = nHeight > 0 ? nHeight : GetSystemMetrics(SM_CYBORDER);
  }
  caret.hideCount = 1;
  RestartBlink();
}

void DestroyCaret(void) { caret = Caret{}; }

void SetCaretPos(int x, int y) {
  if (!caret.owner) return;
  caret.pos = POINT{x, y};
  RestartBlink();
}

void GetCaretPos(LPPOINT lpPoint) {
  if (lpPoint) *lpPoint = caret.pos;
}

void ShowCaret(HWND hWnd) {
  if (!caret.owner || (hWnd && hWnd != caret.owner)) return;
  if (caret.hideCount > 0 && --caret.hideCount == 0) RestartBlink();
}

void HideCaret(HWND hWnd) {
  if (!caret.owner || (hWnd && hWnd != caret.owner)) return;
  ++caret.hideCount;
}

void SetCaretBlinkTime(WORD wMSeconds) {
  blinkTime = std::max<WORD>(wMSeconds, 1);
}

WORD GetCaretBlinkTime(void) { return blinkTime; }

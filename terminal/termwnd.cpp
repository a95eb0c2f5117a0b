#include "terminal/termwnd.h"

#include <cstring>

#include "app/globals.h"
#include "terminal/termscreen.h"

short nBreakTicks;

static WORD idTimer;
static HBITMAP hCaretBitmap;

constexpr WORD TICK_MS = 100;

// Bytes sent for the keys of the host's keyboard, searched in this order.
struct KeyBytes {
  WORD wVirtKey;
  const char* pBytes;
  int cbBytes;
};

static constexpr KeyBytes aKeyTable[] = {
    {VK_F1, "\0331", 2},     {VK_F2, "\0332", 2},    {VK_F3, "\0333", 2},
    {VK_F4, "\0334", 2},     {VK_F5, "\0335", 2},    {VK_F6, "\0336", 2},
    {VK_F7, "\0337", 2},     {VK_F8, "\0338", 2},    {VK_F9, "\0339", 2},
    {VK_F10, "\0330", 2},    {VK_F11, "\033-", 2},   {VK_F12, "\033=", 2},
    {VK_LEFT, "\033OD", 3},  {VK_UP, "\033OA", 3},   {VK_BACK, "\033OD", 3},
    {VK_RIGHT, "\033OC", 3}, {VK_DOWN, "\033OB", 3}, {VK_NEXT, "\033OM", 3},
    {VK_END, "\n", 1},       {VK_DELETE, "\177", 1}, {VK_INSERT, "\033On", 3},
};

static void StartTerminal(HWND hWnd) {
  idTimer = SetTimer(hWnd, 0, TICK_MS, NULL);
  pState = ST_GROUND;
  // The screen model outlives the window: keep the cursor where the host
  // left it, so that drawing goes on at the stored cell.
  TermMoveCaret();
  // A monochrome bitmap with every bit set; rows are padded to 16 bits.
  static const BYTE abOnes[CARET_HEIGHT * 16] = {
      0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
      0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
      0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
      0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  hCaretBitmap = CreateBitmap(cxChar, CARET_HEIGHT, 1, 1, abOnes);
}

static void PaintScreen(HWND hWnd) {
  PAINTSTRUCT ps;
  HDC hDC = BeginPaint(hWnd, &ps);
  crText = GetTextColor(hDC);
  crBk = GetBkColor(hDC);
  for (short iRow = 0; iRow < SCREEN_ROWS; iRow++)
    TextOut(hDC, xMargin, yMargin + iRow * cyLine, achScreen[iRow],
            (int)strlen(achScreen[iRow]));
  EndPaint(hWnd, &ps);
}

static void SendKey(WORD wVirtKey) {
  if (wVirtKey == VK_PRIOR) {
    if (GetKeyState(VK_CONTROL) < 0) {
      SetCommBreak(nCid);
      nBreakTicks = 2;
    } else {
      WriteComm(nCid, "\026", 1);
    }
    return;
  }
  for (const KeyBytes& key : aKeyTable) {
    if (key.wVirtKey == wVirtKey) {
      WriteComm(nCid, key.pBytes, key.cbBytes);
      return;
    }
  }
}

// One tick: end a break that has run its course, then show what the host
// has sent: the port reads the device a bounded number of times a turn of
// the message loop, so a host that never pauses cannot keep keys, repaints
// and the session's end waiting.  The bytes come a buffer a call, not one
// a call, which would cost more than interpreting them; a buffer larger
// than the port's queue lets the port read the device in larger pieces.
// The context is taken only once bytes came: most ticks find none.
static void PollHost(HWND hWnd) {
  if (nBreakTicks != 0 && --nBreakTicks == 0) ClearCommBreak(nCid);
  char achRead[4096];
  int cbRead = ReadComm(nCid, achRead, sizeof achRead);
  if (cbRead <= 0) return;
  hdcTerm = GetDC(hWnd);
  HideCaret(hWnd);
  TermBeginBatch();
  do {
    TermProcessBytes(achRead, cbRead);
  } while ((cbRead = ReadComm(nCid, achRead, sizeof achRead)) > 0);
  TermEndBatch();
  TermSetCaretPos();
  ShowCaret(hWnd);
  ReleaseDC(hWnd, hdcTerm);
}

LONG ZOV1TERMWNDPROC(HWND hWnd, unsigned message, WORD wParam, LONG lParam) {
  switch (message) {
    case WM_CREATE:
      StartTerminal(hWnd);
      return 0;
    case WM_DESTROY:
      DeleteObject(hCaretBitmap);
      KillTimer(hWnd, idTimer);
      nTermWindows--;
      return 0;
    case WM_SETFOCUS:
      CreateCaret(hWnd, hCaretBitmap, 0, 0);
      ShowCaret(hWnd);
      return 0;
    case WM_KILLFOCUS:
      DestroyCaret();
      return 0;
    case WM_PAINT:
      PaintScreen(hWnd);
      return 0;
    case WM_KEYDOWN:
      SendKey(wParam);
      return 0;
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
      // F10 comes as a system key that would open the menu; the host's
      // keyboard needs it.
      if (wParam == VK_F10) {
        if (message == WM_SYSKEYDOWN) SendKey(wParam);
        return 0;
      }
      break;
    case WM_CHAR: {
      BYTE b = (BYTE)wParam;
      // Backspace already went out from the key table.  0x80-0x9F (the euro
      // sign, curly quotes) were not in the Windows 2 set: cut to 7 bits they
      // would go out as NUL, which a line reads as a break, or as Ctrl+C or
      // LF; NUL itself is dropped for the same reason.
      if (b == 8 || b == 0 || (b >= 0x80 && b <= 0x9F)) return 0;
      char ch = (char)(b & 0x7F);
      WriteComm(nCid, &ch, 1);
      return 0;
    }
    case WM_TIMER:
      PollHost(hWnd);
      return 0;
  }
  return DefWindowProc(hWnd, message, wParam, lParam);
}

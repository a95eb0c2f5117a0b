// The demo's window: three status lines (clicks, timer ticks, the typed
// text), each a child window that draws its own text, and a hint line drawn
// by the main window itself.
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "windows.h"

namespace {

constexpr char kMainClass[] = "WplDemo";
constexpr char kLineClass[] = "WplDemoLine";
constexpr int kTimerId = 1;
constexpr WORD kTickMs = 1000;
constexpr int kLineCount = 3;
constexpr int kClicksLine = 0;
constexpr int kTicksLine = 1;
constexpr int kTypedLine = 2;
constexpr size_t kMaxTyped = 60;
constexpr char kHint[] = "Click here or type; Alt+F4 closes.";

HANDLE hInst;
HWND ahwndLines[kLineCount];
int nClicks;
int nTicks;
// Room for 60 characters and the zero; static storage starts it as an empty string.
char szTyped[kMaxTyped + 1];
int cyLine;

void ShowLine(int nLine, const char* pszFormat, ...)
    __attribute__((format(printf, 2, 3)));

void ShowLine(int nLine, const char* pszFormat, ...) {
  // The longest text is "Typed: " with 60 characters, 68 bytes with its zero; vsnprintf would cut
  // anything beyond the buffer.
  char szText[96];
  va_list args;
  va_start(args, pszFormat);
  vsnprintf(szText, sizeof szText, pszFormat, args);
  va_end(args);
  SetWindowText(ahwndLines[nLine], szText);
  // TRUE asks for the background to be erased, so a shorter text leaves no tail of the old one.
  // The repaint reads the text back with GetWindowText.
  InvalidateRect(ahwndLines[nLine], nullptr, TRUE);
}

void TypeChar(BYTE ch) {
  size_t len = strlen(szTyped);
  if (ch == '\b') {
    if (len > 0) szTyped[len - 1] = '\0';
  } else if (ch == '\r' || ch == 0x1B) {
    szTyped[0] = '\0';
  } else if (ch >= ' ' && ch != 0x7F) {
    // A full line scrolls: the oldest character goes.
    if (len == kMaxTyped) {
      // Moving len bytes from index 1 takes the terminating zero along: with len 60, indexes 1 to
      // 60 land on 0 to 59. The new character then goes to 59 and a new zero to 60.
      memmove(szTyped, szTyped + 1, len);
      --len;
    }
    szTyped[len] = static_cast<char>(ch);
    szTyped[len + 1] = '\0';
  } else {
    // Other control codes change nothing, so the line is not redrawn.
    return;
  }
  ShowLine(kTypedLine, "Typed: %s", szTyped);
}

LONG LineWndProc(HWND hwnd, unsigned message, WORD wParam, LONG lParam) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      // BeginPaint also marks the area as painted; without it WM_PAINT would keep coming.
      HDC hdc = BeginPaint(hwnd, &ps);
      char szText[96];
      int len = GetWindowText(hwnd, szText, sizeof szText);
      TextOut(hdc, 0, 0, szText, len);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_LBUTTONDOWN: {
      // A click on a line counts as a click on the window.
      POINT pt = MAKEPOINT(lParam);
      // lParam counts from the line's own corner, so the point goes through screen coordinates to
      // the parent's. With cyLine 16, y = 3 in the first line becomes 35.
      ClientToScreen(hwnd, &pt);
      HWND hwndParent = GetParent(hwnd);
      ScreenToClient(hwndParent, &pt);
      return SendMessage(hwndParent, message, wParam, MAKELONG(pt.x, pt.y));
    }
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

LONG MainWndProc(HWND hwnd, unsigned message, WORD wParam, LONG lParam) {
  switch (message) {
    case WM_CREATE: {
      HDC hdc = GetDC(hwnd);
      TEXTMETRIC tm;
      GetTextMetrics(hdc, &tm);
      ReleaseDC(hwnd, hdc);
      cyLine = tm.tmHeight + tm.tmExternalLeading;
      RECT rcClient;
      GetClientRect(hwnd, &rcClient);
      // Leaves one average character width free on each side.
      int cxLine = rcClient.right - 2 * tm.tmAveCharWidth;
      // Line i starts at cyLine * (i + 2), below the hint: with cyLine 16 the lines are at 32, 48
      // and 64, and the hint at 8.
      for (int i = 0; i < kLineCount; ++i) {
        ahwndLines[i] =
            CreateWindow(kLineClass, "", WS_CHILD | WS_VISIBLE,
                         tm.tmAveCharWidth, cyLine * (i + 2), cxLine, cyLine,
                         hwnd, static_cast<HMENU>(i + 1), hInst, nullptr);
      }
      // ShowLine needs the handles in ahwndLines, so the first texts come after the loop.
      ShowLine(kClicksLine, "Clicks: %d", nClicks);
      ShowLine(kTicksLine, "Ticks: %d", nTicks);
      ShowLine(kTypedLine, "Typed: %s", szTyped);
      SetTimer(hwnd, kTimerId, kTickMs, nullptr);
      return 0;
    }
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC hdc = BeginPaint(hwnd, &ps);
      // The - 1 leaves out the literal's terminating zero, which TextOut would otherwise count as
      // a character.
      TextOut(hdc, 8, cyLine / 2, kHint, sizeof kHint - 1);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_LBUTTONDOWN:
      ShowLine(kClicksLine, "Clicks: %d", ++nClicks);
      return 0;
    case WM_TIMER:
      ShowLine(kTicksLine, "Ticks: %d", ++nTicks);
      return 0;
    case WM_CHAR:
      TypeChar(static_cast<BYTE>(wParam));
      return 0;
    case WM_DESTROY:
      KillTimer(hwnd, kTimerId);
      // Ends the GetMessage loop in WinMain; the 0 becomes the exit code.
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

BOOL RegisterClasses(HANDLE hInstance) {
  WNDCLASS wc{};
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = MainWndProc;
  wc.hInstance = hInstance;
  wc.hCursor = LoadCursor(0, IDC_ARROW);
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  wc.lpszClassName = kMainClass;
  if (!RegisterClass(&wc)) return FALSE;
  // The second class reuses the rest of the structure, so the lines have the same white background
  // as the main window.
  wc.lpfnWndProc = LineWndProc;
  wc.lpszClassName = kLineClass;
  return RegisterClass(&wc);
}

}  // namespace

int PASCAL WinMain(HANDLE hInstance, HANDLE, LPSTR, int nCmdShow) {
  // Must be set before CreateWindow, which sends WM_CREATE before it returns; the handler there
  // creates the lines with hInst.
  hInst = hInstance;
  if (!RegisterClasses(hInstance)) return 1;
  HWND hwnd = CreateWindow(
      kMainClass, "Platform demo", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
      CW_USEDEFAULT, GetSystemMetrics(SM_CXSCREEN) / 2,
      GetSystemMetrics(SM_CYSCREEN) / 3, 0, 0, hInstance, nullptr);
  if (!hwnd) return 1;
  ShowWindow(hwnd, nCmdShow);
  UpdateWindow(hwnd);
  MSG msg;
  while (GetMessage(&msg, 0, 0, 0)) {
    // Turns key presses into the WM_CHAR messages that TypeChar depends on.
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  return msg.wParam;
}

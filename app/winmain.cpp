// Start-up: the initial state, the window classes, the main window and the
// message loop.
#include <windows.h>

#include <cstring>

#include "app/fontmeasure.h"
#include "app/globals.h"
#include "app/textfile.h"
#include "comm/commsettings.h"
#include "list/confwnd.h"
#include "list/entrylist.h"
#include "terminal/termscreen.h"
#include "terminal/termwnd.h"
#include "viewer/viewwnd.h"

// Each row carries what differs between the window classes; RegisterClasses fills in the rest of
// WNDCLASS alike for each.
struct WindowClass {
  LPCSTR pszName;
  LPCSTR pszIcon;
  LPCSTR pszMenu;
  WNDPROC pfnWndProc;
};

static constexpr WindowClass aClasses[] = {
    {"Zov1", "czar", "ConfMenu", ZOV1CONFWNDPROC},
    {"Zov1View", "farl", "ViewMenu", ZOV1VIEWWNDPROC},
    {"Zov1Term", "term", NULL, ZOV1TERMWNDPROC},
};

// Runs before RegisterClasses, so the window procedures find this state set from their first
// message.
static void SetInitialValues() {
  TermInitScreen();
  nRow = 0;
  nCol = 0;
  nTermWindows = 0;
  nViewWindows = 0;
  fViewNewOnly = 1;
  strcpy(szAppName, "Farl");
  for (short i = 0; i < nEntries; i++) afSelected[i] = 0;
  afSelected[0] = 1;
  afSelected[2] = 1;
  afSelected[11] = 1;
  memset(hWndViews, 0, sizeof hWndViews);
}

// Stops at the first class that fails, and WinMain then returns 0 without creating a window.
static BOOL RegisterClasses(HANDLE hInstance) {
  for (const WindowClass& cls : aClasses) {
    WNDCLASS wc;
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = cls.pfnWndProc;
    wc.cbClsExtra = 0;
    wc.cbWndExtra = 0;
    wc.hInstance = hInstance;
    wc.hIcon = LoadIcon(hInstance, cls.pszIcon);
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.hbrBackground = GetStockObject(WHITE_BRUSH);
    wc.lpszMenuName = cls.pszMenu;
    wc.lpszClassName = cls.pszName;
    if (!RegisterClass(&wc)) return FALSE;
  }
  return TRUE;
}

// Needs hWndMain: its device context supplies the metrics, and LoadEntryList takes it as a
// parameter. The window is still hidden, so all this precedes its first paint.
static void InitApplication() {
  HDC hDC = GetDC(hWndMain);
  MeasureSystemFont(hDC);
  ReleaseDC(hWndMain, hDC);
  fReverse = 0;
  InitCommPort();
  LoadEntryList(hWndMain);
}

int PASCAL WinMain(HANDLE hInstance, HANDLE hPrevInstance, LPSTR,
                   int nCmdShow) {
  if (!hPrevInstance) {
    SetInitialValues();
    if (!RegisterClasses(hInstance)) return 0;
  }
  hInst = hInstance;
  // On a 1024 x 768 screen this asks for 853 x 256, the quotients rounded down.
  HWND hWnd = CreateWindow(
      "Zov1", "Orvane Test Application", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
      CW_USEDEFAULT, GetSystemMetrics(SM_CXSCREEN) * 5 / 6,
      GetSystemMetrics(SM_CYSCREEN) / 3, 0, 0, hInst, NULL);
  if (!hWnd) return 0;
  // Messages sent during CreateWindow, WM_CREATE among them, arrive before this assignment.
  hWndMain = hWnd;
  InitApplication();
  ShowWindow(hWndMain, nCmdShow);
  UpdateWindow(hWndMain);
  MSG msg;
  // GetMessage gives 0 on WM_QUIT, whose wParam becomes the exit code.
  while (GetMessage(&msg, 0, 0, 0)) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  return msg.wParam;
}

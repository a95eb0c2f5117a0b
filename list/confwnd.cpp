/*
 * Dispatches the main window's messages: painting and mouse marking go to the list functions, menu
 * commands to DoCommand, which also opens the viewer and terminal windows. WM_CREATE prepares the
 * system menu, the comm dialog's procedure and the check marks before any command can arrive. The
 * marks in afSelected are shared with the list's painting, so a change to them is followed by an
 * invalidation. Destroying the window closes the comm port and then ends the message loop.
 */
#include "list/confwnd.h"

#include "app/globals.h"
#include "app/zov1ids.h"
#include "comm/commdlg.h"
#include "list/entrylist.h"
#include "list/listwnd.h"

short fViewNewOnly;
HWND hWndTerm;

// Made in WM_CREATE and kept, unlike the About box's, which is made for each showing.
static FARPROC lpfnCommDlg;

// The two items work as a pair: exactly one is checked, so both are set on each call.
void UpdateViewMenuChecks(HWND hWnd) {
  HMENU hMenu = GetMenu(hWnd);
  CheckMenuItem(hMenu, IDM_VIEWNEW, fViewNewOnly ? MF_CHECKED : MF_UNCHECKED);
  CheckMenuItem(hMenu, IDM_VIEWFULL, fViewNewOnly ? MF_UNCHECKED : MF_CHECKED);
}

// Touches only the first nEntries marks. The repaint need not erase, as each entry draws its full
// padded width.
static void MarkAllEntries(HWND hWnd, BYTE fMark) {
  for (short i = 0; i < nEntries; i++) afSelected[i] = fMark;
  InvalidateRect(hWnd, NULL, FALSE);
}

// Each further viewer opens one caption height lower than the one before.
static void OpenViewWindow() {
  // With a 20-pixel caption and a 600-pixel screen, nViewWindows of 0, 1 and 2 give tops of 120,
  // 140 and 160.
  HWND hWndView =
      CreateWindow("Zov1View", "Farl View Window", WS_OVERLAPPEDWINDOW, 0,
                   GetSystemMetrics(SM_CYCAPTION) * nViewWindows +
                       GetSystemMetrics(SM_CYSCREEN) / 5,
                   GetSystemMetrics(SM_CXSCREEN),
                   GetSystemMetrics(SM_CYSCREEN) * 2 / 3, 0, 0, hInst, NULL);
  if (hWndView) {
    ShowWindow(hWndView, SW_SHOWNORMAL);
    UpdateWindow(hWndView);
  }
}

// The window leaves room for 24 rows below the top margin.
static void OpenTermWindow(HWND hWnd) {
  if (nTermWindows > 0) {
    MessageBox(hWnd, "You already have a terminal window open",
               "Can't start terminal", MB_ICONINFORMATION);
    return;
  }
  // Starting a twelfth of the way across and eleven twelfths wide, the window reaches about the
  // right edge of the screen.
  hWndTerm =
      CreateWindow("Zov1Term", "IBM Host Session", WS_OVERLAPPEDWINDOW,
                   GetSystemMetrics(SM_CXSCREEN) / 12,
                   GetSystemMetrics(SM_CYCAPTION) * nViewWindows +
                       GetSystemMetrics(SM_CYSCREEN) / 7,
                   GetSystemMetrics(SM_CXSCREEN) * 11 / 12,
                   GetSystemMetrics(SM_CYCAPTION) +
                       2 * GetSystemMetrics(SM_CYFRAME) + 24 * cyLine + yMargin,
                   0, 0, hInst, NULL);
  if (hWndTerm) {
    ShowWindow(hWndTerm, SW_SHOWNORMAL);
    UpdateWindow(hWndTerm);
    // Counted only once the window exists, so a failed creation does not block the next attempt.
    nTermWindows++;
  }
}

static void DoCommand(HWND hWnd, WORD wId) {
  switch (wId) {
    case IDM_ENTERSUB:
    case IDM_INDEX:
    case IDM_LEAVESUB:
    case IDM_APPEND:
    case IDM_EDIT:
    case IDM_EXCLUDE:
    case IDM_DELETE:
    case IDM_NEWITEM:
      MessageBox(hWnd, "Command not implemented", "Sorry", MB_OK);
      break;
    case IDM_EXIT:
      DestroyWindow(hWnd);
      break;
    case IDM_VIEW:
      OpenViewWindow();
      break;
    case IDM_SELECTALL:
      MarkAllEntries(hWnd, 1);
      break;
    case IDM_CLEARALL:
      MarkAllEntries(hWnd, 0);
      break;
    case IDM_VIEWNEW:
      fViewNewOnly = 1;
      UpdateViewMenuChecks(hWnd);
      break;
    case IDM_VIEWFULL:
      fViewNewOnly = 0;
      UpdateViewMenuChecks(hWnd);
      break;
    case IDM_SESSION:
      OpenTermWindow(hWnd);
      break;
    case IDM_COMMOPTIONS:
      if (DialogBox(hInst, "Zov1Comm", hWnd, lpfnCommDlg))
        InvalidateRect(hWnd, NULL, TRUE);
      break;
  }
}

// DialogBox returns only when the box has closed, so the procedure instance can be freed straight
// after it.
static void ShowAboutBox(HWND hWnd) {
  FARPROC lpfnAbout = MakeProcInstance(ABOUT, hInst);
  DialogBox(hInst, "AboutBox", hWnd, lpfnAbout);
  FreeProcInstance(lpfnAbout);
}

LONG ZOV1CONFWNDPROC(HWND hWnd, unsigned message, WORD wParam, LONG lParam) {
  switch (message) {
    case WM_CREATE: {
      HMENU hSysMenu = GetSystemMenu(hWnd, FALSE);
      ChangeMenu(hSysMenu, 0, NULL, 0, MF_APPEND | MF_SEPARATOR);
      ChangeMenu(hSysMenu, 0, "A&bout Zov1...", IDM_ABOUT, MF_APPEND);
      LPCREATESTRUCT lpcs = (LPCREATESTRUCT)FARPTR(lParam);
      lpfnCommDlg = MakeProcInstance(ZOV1COMMDLG, lpcs->hInstance);
      UpdateViewMenuChecks(hWnd);
      return 0;
    }
    case WM_DESTROY:
      CloseComm(nCid);
      PostQuitMessage(0);
      return 0;
    case WM_ENDSESSION:
      CloseComm(nCid);
      return 0;
    case WM_SYSCOMMAND:
      // Other system commands must go on to DefWindowProc, which carries out moving, sizing and
      // closing.
      if (wParam == IDM_ABOUT) {
        ShowAboutBox(hWnd);
        return 0;
      }
      break;
    case WM_COMMAND:
      DoCommand(hWnd, wParam);
      return 0;
    case WM_PAINT:
      PaintEntryList(hWnd);
      return 0;
    case WM_LBUTTONDOWN:
      ToggleEntryAt(hWnd, (short)LOWORD(lParam), (short)HIWORD(lParam));
      return 0;
    case WM_CHAR:
      // Enter toggles the entry under the mouse pointer.
      if (wParam == 13) {
        // The pointer's position comes in screen coordinates, while ToggleEntryAt tests against
        // the client area.
        POINT pt;
        GetCursorPos(&pt);
        ScreenToClient(hWnd, &pt);
        ToggleEntryAt(hWnd, (short)pt.x, (short)pt.y);
      }
      return 0;
  }
  return DefWindowProc(hWnd, message, wParam, lParam);
}

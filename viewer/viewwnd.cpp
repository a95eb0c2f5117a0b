#include "viewer/viewwnd.h"

#include <cstdio>
#include <cstring>

#include "app/globals.h"
#include "app/zov1ids.h"
#include "list/entrylist.h"
#include "viewer/itemfile.h"

HWND hWndViews[MAX_VIEWS];
HWND hWndEdits[MAX_VIEWS];

// A viewer refused for want of a slot, while it is being destroyed.
static HWND hWndRefused;

// The viewer's slot; a new viewer claims the lowest free one.  -1 when all
// ten are taken by other viewers.
static int FindViewSlot(HWND hWnd) {
  int iFree = -1;
  for (int i = 0; i < MAX_VIEWS; i++) {
    if (hWndViews[i] == hWnd) return i;
    if (!hWndViews[i] && iFree < 0) iFree = i;
  }
  if (iFree >= 0) hWndViews[iFree] = hWnd;
  return iFree;
}

int ViewNextSelected(HWND hWnd, int iSlot) {
  for (short i = 0; i < nEntries; i++) {
    if (!afSelected[i]) continue;
    afSelected[i] = 0;
    if (!LoadItemFile(hWnd, hWndEdits[iSlot], i)) continue;
    char szTitle[32] = "Farl - Viewing ";
    strncat(szTitle, apszEntries[i], 15);
    SetWindowText(hWnd, szTitle);
    SendMessage(hWndEdits[iSlot], EM_LINESCROLL, 0, MAKELONG(nScrollLines, 0));
    return 1;
  }
  return 0;
}

static void CreateEditControl(HWND hWnd, int iSlot) {
  hWndEdits[iSlot] =
      CreateWindow("edit", NULL,
                   WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_HSCROLL |
                       ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL,
                   0, 0, 0, 0, hWnd, 1, hInst, NULL);
  char szText[40];
  snprintf(szText, sizeof szText, "hWndEdits[%d] = %5d\r\n       ", iSlot,
           hWndEdits[iSlot]);
  SetWindowText(hWndEdits[iSlot], szText);
}

// Shows the next marked item, or closes the viewer when none is left.
static void ShowNextOrClose(HWND hWnd, int iSlot, BOOL fPostPaint) {
  if (ViewNextSelected(hWnd, iSlot)) {
    InvalidateRect(hWndMain, NULL, FALSE);
    if (fPostPaint) PostMessage(hWndMain, WM_PAINT, 0, 0);
  } else {
    PostMessage(hWnd, WM_COMMAND, IDM_ITEMEXIT, 0);
  }
}

LONG ZOV1VIEWWNDPROC(HWND hWnd, unsigned message, WORD wParam, LONG lParam) {
  // The last clean-up after WM_DESTROY must not claim the freed slot again.
  if (message == WM_NCDESTROY || hWnd == hWndRefused)
    return DefWindowProc(hWnd, message, wParam, lParam);
  int iSlot = FindViewSlot(hWnd);
  if (iSlot < 0) {
    // An eleventh viewer never shows anything.
    hWndRefused = hWnd;
    DestroyWindow(hWnd);
    hWndRefused = 0;
    return 0;
  }
  switch (message) {
    case WM_CREATE:
      nViewWindows++;
      CreateEditControl(hWnd, iSlot);
      ShowNextOrClose(hWnd, iSlot, FALSE);
      return 0;
    case WM_DESTROY:
      nViewWindows--;
      hWndViews[iSlot] = 0;
      InvalidateRect(hWndMain, NULL, FALSE);
      PostMessage(hWndMain, WM_PAINT, 0, 0);
      return 0;
    case WM_SIZE:
      MoveWindow(hWndEdits[iSlot], 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
      return 0;
    case WM_SETFOCUS:
      SetFocus(hWndEdits[iSlot]);
      return 0;
    case WM_COMMAND:
      if (wParam == IDM_NEXTITEM) ShowNextOrClose(hWnd, iSlot, TRUE);
      if (wParam == IDM_ITEMEXIT) DestroyWindow(hWnd);
      return 0;
  }
  return DefWindowProc(hWnd, message, wParam, lParam);
}

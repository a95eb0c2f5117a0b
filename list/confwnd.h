// The main window: the conference list and the program's commands.
#pragma once

#include <windows.h>

// Which view option carries the check mark: 1 "View New only", 0 "Full".
extern short fViewNewOnly;
extern HWND hWndTerm;

LONG ZOV1CONFWNDPROC(HWND hWnd, unsigned message, WORD wParam, LONG lParam);
void UpdateViewMenuChecks(HWND hWnd);
BOOL ABOUT(HWND hDlg, unsigned message, WORD wParam, LONG lParam);

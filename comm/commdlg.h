// The Comm Options dialog: port, data bits/parity and speed.
#pragma once

#include <windows.h>

BOOL ZOV1COMMDLG(HWND hDlg, unsigned message, WORD wParam, LONG lParam);

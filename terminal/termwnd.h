// The terminal window: the user's session with the host.
#pragma once

#include <windows.h>

// Timer ticks left before the break on the line ends; 0 when none is sent.
extern short nBreakTicks;

LONG ZOV1TERMWNDPROC(HWND hWnd, unsigned message, WORD wParam, LONG lParam);

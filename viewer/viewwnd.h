// Viewer windows: each shows the marked items one after another.
#pragma once

#include <windows.h>

constexpr int MAX_VIEWS = 10;

// The open viewers and their edit controls, by slot; 0 marks a free slot.
extern HWND hWndViews[MAX_VIEWS];
extern HWND hWndEdits[MAX_VIEWS];

LONG ZOV1VIEWWNDPROC(HWND hWnd, unsigned message, WORD wParam, LONG lParam);
int ViewNextSelected(HWND hWnd, int iSlot);

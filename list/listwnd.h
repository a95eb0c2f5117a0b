// The list in the main window's client area: columns, marks and the hit test.
#pragma once

#include <windows.h>

// The largest number of entries the last paint put into one column.
extern short nRowsPerColumn;

void PaintEntryList(HWND hWnd);
void ToggleEntryAt(HWND hWnd, short x, short y);

// The predefined "button" window class: push buttons (plain and default),
// check boxes, radio buttons (plain and automatic), group boxes and user
// buttons.
#pragma once

#include "windows.h"

namespace wpl::button {

// The class's window procedure.
LONG ButtonWndProc(HWND hwnd, unsigned msg, WORD wParam, LONG lParam);

// What a click does: an automatic button changes its check, and the parent
// gets BN_CLICKED.
void Click(HWND hwnd);

}  // namespace wpl::button

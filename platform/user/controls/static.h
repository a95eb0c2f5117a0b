// The predefined "static" window class: text left, centred or right aligned
// (word-wrapped), icons, and filled or framed rectangles.
#pragma once

#include "windows.h"

namespace wpl::stat {

// The class's window procedure.
LONG StaticWndProc(HWND hwnd, unsigned msg, WORD wParam, LONG lParam);

}  // namespace wpl::stat

// The predefined "edit" window class.
#pragma once

#include "windows.h"

namespace wpl::edit {

// The class's window procedure.
LONG EditWndProc(HWND hwnd, unsigned msg, WORD wParam, LONG lParam);

}  // namespace wpl::edit

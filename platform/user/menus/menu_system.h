// The system menu: each window's own copy of the standard items, and their
// states following the window's.
#pragma once

#include "windows.h"

namespace wpl::menu {

// Grays the standard items the window cannot do now (Restore when it is
// neither minimized nor maximized, Size without a sizing frame...) and
// enables the others.
void UpdateSystemMenu(HWND hwnd, HMENU hSysMenu);

}  // namespace wpl::menu

// The menu tracker: the modal loop that runs while a menu is open (see
// TrackMouse and TrackKeyboard in menu_internal.h).
#pragma once

#include "windows.h"

namespace wpl::menu {

// The bar item of hwnd that the tracker highlights, -1 for none.
int HighlightedBarItem(HWND hwnd);

}  // namespace wpl::menu

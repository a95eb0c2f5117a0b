// Drawing a menu bar and a popup menu: items in the menu colours, grayed
// items in gray, the mnemonic underlined, check marks, separators, and the
// highlighted item inverted.
#pragma once

#include "user/menus/menu_layout.h"
#include "user/menus/menu_table.h"
#include "windows.h"

namespace wpl::menu {

// The measures of the system font that menus are laid out with.
MenuMetrics SystemMenuMetrics();

// Draws the bar with its top left at origin (logical coordinates of hdc),
// cxBar wide; iHighlight is the highlighted item, -1 for none.
void DrawBarItems(HDC hdc, const Menu& menu, const BarLayout& layout,
                  POINT origin, int cxBar, int iHighlight);

// Draws a popup, frame included, with its top left at (0, 0) of hdc.
void DrawPopupItems(HDC hdc, const Menu& menu, const PopupLayout& layout,
                    int iHighlight);

}  // namespace wpl::menu

// Where the items of a menu bar and of a popup menu go, in pixels of the
// fixed-pitch system font, and where a popup opens on the screen.
#pragma once

#include <vector>

#include "user/menus/menu_table.h"
#include "windows.h"

namespace wpl::menu {

struct Extent {
  int cx = 0;
  int cy = 0;
};

struct MenuMetrics {
  int cxChar = 8;   // every character's width
  int cyChar = 16;  // a line of text
  int ascent = 12;  // baseline below the top of a line
};

// A menu bar: rows of items that wrap where the next one does not fit, and
// a line below.  Rectangles are relative to the bar's top left.
struct BarLayout {
  std::vector<RECT> rcItems;
  int height = 0;  // the rows and the line below them
};
BarLayout LayoutBar(const Menu& menu, int cxBar, const MenuMetrics& m);
// Where a bar item's text starts, from its rectangle's top left.
POINT BarTextOffset(const MenuMetrics& m);

// A popup: a frame around columns of items (a new column at MF_MENUBREAK or
// MF_MENUBARBREAK, the latter with a line before it).  Each item has a
// column for its check mark at the left; key names line up after the
// longest text.  Rectangles are relative to the popup's top left.
struct PopupLayout {
  std::vector<RECT> rcItems;
  std::vector<int> xKeys;         // where each item's key names start
  std::vector<int> xColumnLines;  // the lines of MF_MENUBARBREAK
  Extent size;                    // frame included
};
PopupLayout LayoutPopup(const Menu& menu, const MenuMetrics& m);
// Where an item's check mark and its text start, from its rectangle's left.
int PopupTextOffset(const MenuMetrics& m);
int PopupItemHeight(const MenuItem& item, const MenuMetrics& m);

// The item whose rectangle holds pt, -1 for none.
int ItemAt(const std::vector<RECT>& rcItems, POINT pt);

// The screen position of a popup of the given size opened from rcAnchor (a
// bar item, below it; a popup item, beside it), kept on a screen of
// cxScreen x cyScreen: it opens above or to the left when there is no room.
POINT PlacePopup(const RECT& rcAnchor, Extent size, bool fBelow, int cxScreen,
                 int cyScreen);

}  // namespace wpl::menu

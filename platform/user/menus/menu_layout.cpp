/*
 * Turns a menu's items into rectangles by counting characters, as every character has the same
 * width. LayoutBar fills rows from left to right, while LayoutPopup stacks items in columns; both
 * measure from their own top left corner. ItemAt maps a point in those same coordinates back to an
 * item number, and PlacePopup works in screen coordinates from a finished size.
 */
#include "user/menus/menu_layout.h"

#include <algorithm>
#include <utility>

#include "user/menus/menu_label.h"

namespace wpl::menu {
namespace {

constexpr int kFrame = 1;

int TextWidth(const std::string& s, const MenuMetrics& m) {
  return static_cast<int>(s.size()) * m.cxChar;
}

int RowHeight(const MenuMetrics& m) { return m.cyChar + 2; }

bool StartsColumn(const MenuItem& item) {
  return (item.flags & (MF_MENUBREAK | MF_MENUBARBREAK)) != 0;
}

}  // namespace

POINT BarTextOffset(const MenuMetrics& m) { return {m.cxChar, 1}; }

BarLayout LayoutBar(const Menu& menu, int cxBar, const MenuMetrics& m) {
  BarLayout layout;
  const int cyRow = RowHeight(m);
  int x = 0;
  int y = 0;
  for (const MenuItem& item : menu.items) {
    int cx = TextWidth(ParseLabel(item.text).text, m) + 2 * m.cxChar;
    // With x at 0 nothing wraps, so an item wider than the bar leaves no empty row above it. At 8
    // pixels a character, "File" takes 48 and "Window" 64, so a bar of 100 puts "Window" on a
    // second row.
    if (x > 0 && (x + cx > cxBar || StartsColumn(item))) {
      x = 0;
      y += cyRow;
    }
    layout.rcItems.push_back({x, y, x + cx, y + cyRow});
    x += cx;
  }
  layout.height = y + cyRow + 1;
  return layout;
}

int PopupTextOffset(const MenuMetrics& m) { return 2 * m.cxChar; }

int PopupItemHeight(const MenuItem& item, const MenuMetrics& m) {
  return item.IsSeparator() ? m.cyChar / 2 : RowHeight(m);
}

PopupLayout LayoutPopup(const Menu& menu, const MenuMetrics& m) {
  PopupLayout layout;
  const size_t n = menu.items.size();
  layout.rcItems.resize(n);
  layout.xKeys.resize(n);
  // Columns as [first, end) ranges of items; an empty popup has one.
  std::vector<std::pair<size_t, size_t>> columns;
  size_t first = 0;
  // Running i up to n closes the last column; starting at 1 keeps a break flag on the first item
  // from making an empty column.
  for (size_t i = 1; i <= n; ++i) {
    if (i == n || StartsColumn(menu.items[i])) {
      columns.emplace_back(first, i);
      first = i;
    }
  }
  if (columns.empty()) columns.emplace_back(0, 0);

  int x = kFrame;
  int cyMax = 0;
  for (auto [begin, end] : columns) {
    // The test of begin comes first because the single column of an empty popup has no item to
    // look at.
    if (begin > 0 && (menu.items[begin].flags & MF_MENUBARBREAK)) {
      layout.xColumnLines.push_back(x);
      x += 1;
    }
    int cxText = 0;
    int cxKeys = 0;
    for (size_t i = begin; i < end; ++i) {
      Label label = ParseLabel(menu.items[i].text);
      cxText = std::max(cxText, TextWidth(label.text, m));
      cxKeys = std::max(cxKeys, TextWidth(label.keys, m));
    }
    int cxColumn = PopupTextOffset(m) + cxText + m.cxChar;
    if (cxKeys > 0) cxColumn += 2 * m.cxChar + cxKeys;
    int y = kFrame;
    for (size_t i = begin; i < end; ++i) {
      int cy = PopupItemHeight(menu.items[i], m);
      layout.rcItems[i] = {x, y, x + cxColumn, y + cy};
      // With 8-pixel characters, a longest text of 4 and longest keys of 6, keys start at x + 64
      // and end at x + 112, inside a column 120 wide.
      layout.xKeys[i] = x + PopupTextOffset(m) + cxText + 2 * m.cxChar;
      y += cy;
    }
    cyMax = std::max(cyMax, y - kFrame);
    x += cxColumn;
  }
  layout.size = {x + kFrame, cyMax + 2 * kFrame};
  return layout;
}

int ItemAt(const std::vector<RECT>& rcItems, POINT pt) {
  for (size_t i = 0; i < rcItems.size(); ++i) {
    if (PtInRect(&rcItems[i], pt)) return static_cast<int>(i);
  }
  return -1;
}

POINT PlacePopup(const RECT& rcAnchor, Extent size, bool fBelow, int cxScreen,
                 int cyScreen) {
  POINT pt;
  if (fBelow) {
    pt = {rcAnchor.left, rcAnchor.bottom};
    // The popup flips only if it fits whole on the other side; otherwise the clamp below slides it
    // back over the anchor.
    if (pt.y + size.cy > cyScreen && rcAnchor.top - size.cy >= 0) {
      pt.y = rcAnchor.top - size.cy;
    }
  } else {
    pt = {rcAnchor.right, rcAnchor.top};
    if (pt.x + size.cx > cxScreen && rcAnchor.left - size.cx >= 0) {
      pt.x = rcAnchor.left - size.cx;
    }
  }
  // The outer max decides last, so a popup larger than the screen keeps its left and top edges
  // visible.
  pt.x = std::max(0, std::min(pt.x, cxScreen - size.cx));
  pt.y = std::max(0, std::min(pt.y, cyScreen - size.cy));
  return pt;
}

}  // namespace wpl::menu

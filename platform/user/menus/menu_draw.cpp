/*
 * Paints menus from a layout worked out beforehand: the background and lines first, then each
 * item's text and marks, and the highlight last. Item rectangles and key columns are matched to
 * the items by index, so the layout must come from the same menu with its items unchanged since.
 * Both painters fetch the system font's measures again, and these have to agree with the ones used
 * for the layout. Colours and background mode set on the DC are not restored.
 */
#include "user/menus/menu_draw.h"

#include "gdi/gdi_internal.h"
#include "user/core/solid_fill.h"
#include "user/menus/menu_label.h"

namespace wpl::menu {
namespace {

constexpr COLORREF kGrayText = RGB(128, 128, 128);

using user::FillSolid;
using user::FrameSolid;

// The label's text at (x, y), the mnemonic underlined below the baseline.
void DrawLabel(HDC hdc, int x, int y, const Label& label, COLORREF cr,
               const MenuMetrics& m) {
  SetTextColor(hdc, cr);
  TextOut(hdc, x, y, label.text.c_str(), static_cast<int>(label.text.size()));
  if (label.underline >= 0) {
    // Counting characters gives the position only because each one is taken to be cxChar wide:
    // underline 2 with 8 pixel cells starts 16 pixels in.
    int xLine = x + label.underline * m.cxChar;
    int yLine = y + m.ascent + 1;
    FillSolid(hdc, {xLine, yLine, xLine + m.cxChar, yLine + 1}, cr);
  }
}

// A check mark in the cell of one character at (x, y).
void DrawCheckMark(HDC hdc, int x, int y, COLORREF cr, const MenuMetrics& m) {
  static constexpr const char* kShape[] = {
      "......#", ".....##", "#...##.", "##.##..", ".###...", "..#....",
  };
  constexpr int kRows = sizeof(kShape) / sizeof(kShape[0]);
  // The shape is 7 pixels wide and centred in the cell; with an ascent of 12 its 6 rows start at y
  // + 4.
  int x0 = x + (m.cxChar - 7) / 2;
  int y0 = y + (m.ascent - kRows) / 2 + 1;
  for (int row = 0; row < kRows; ++row) {
    for (int col = 0; kShape[row][col] != '\0'; ++col) {
      if (kShape[row][col] == '#') SetPixel(hdc, x0 + col, y0 + row, cr);
    }
  }
}

// The arrow of an item that opens a popup, in the right margin.
void DrawSubmenuArrow(HDC hdc, const RECT& rc, COLORREF cr,
                      const MenuMetrics& m) {
  const int x = rc.right - m.cxChar + 1;
  const int yMid = rc.top + 1 + m.ascent / 2 + 1;
  for (int col = 0; col < 4; ++col) {
    // The columns are 7, 5, 3 and 1 pixels high, which makes a triangle pointing right.
    FillSolid(hdc, {x + col, yMid - 3 + col, x + col + 1, yMid + 4 - col}, cr);
  }
}

COLORREF ItemColor(const MenuItem& item) {
  return item.IsEnabled() ? GetSysColor(COLOR_MENUTEXT) : kGrayText;
}

}  // namespace

MenuMetrics SystemMenuMetrics() {
  const gdi::FontMetrics& font = gdi::SystemFontMetrics();
  return {font.cxCell, font.cyCell, font.ascent};
}

void DrawBarItems(HDC hdc, const Menu& menu, const BarLayout& layout,
                  POINT origin, int cxBar, int iHighlight) {
  const MenuMetrics m = SystemMenuMetrics();
  // Text must not paint its own background over the menu colour filled in below.
  SetBkMode(hdc, TRANSPARENT);
  // The last pixel row is left out here and drawn as the bar's bottom line next.
  FillSolid(
      hdc, {origin.x, origin.y, origin.x + cxBar, origin.y + layout.height - 1},
      GetSysColor(COLOR_MENU));
  FillSolid(hdc,
            {origin.x, origin.y + layout.height - 1, origin.x + cxBar,
             origin.y + layout.height},
            GetSysColor(COLOR_WINDOWFRAME));
  const POINT text = BarTextOffset(m);
  for (size_t i = 0; i < menu.items.size(); ++i) {
    const MenuItem& item = menu.items[i];
    // A copy, because the layout counts from the bar's corner and is const, while drawing needs
    // the origin added.
    RECT rc = layout.rcItems[i];
    OffsetRect(&rc, origin.x, origin.y);
    DrawLabel(hdc, rc.left + text.x, rc.top + text.y, ParseLabel(item.text),
              ItemColor(item), m);
    // Inverting comes after the text so that label and background change together; -1 matches no
    // index.
    if (static_cast<int>(i) == iHighlight) InvertRect(hdc, &rc);
  }
}

void DrawPopupItems(HDC hdc, const Menu& menu, const PopupLayout& layout,
                    int iHighlight) {
  const MenuMetrics m = SystemMenuMetrics();
  const COLORREF crFrame = GetSysColor(COLOR_WINDOWFRAME);
  SetBkMode(hdc, TRANSPARENT);
  FillSolid(hdc, {0, 0, layout.size.cx, layout.size.cy},
            GetSysColor(COLOR_MENU));
  FrameSolid(hdc, {0, 0, layout.size.cx, layout.size.cy}, crFrame);
  for (int x : layout.xColumnLines) {
    FillSolid(hdc, {x, 1, x + 1, layout.size.cy - 1}, crFrame);
  }
  for (size_t i = 0; i < menu.items.size(); ++i) {
    const MenuItem& item = menu.items[i];
    const RECT& rc = layout.rcItems[i];
    if (item.IsSeparator()) {
      int y = (rc.top + rc.bottom) / 2;
      FillSolid(hdc, {rc.left, y, rc.right, y + 1}, crFrame);
      // Skips the highlight as well, so a separator is not inverted even if iHighlight names it.
      continue;
    }
    const COLORREF cr = ItemColor(item);
    const int y = rc.top + 1;
    if (item.flags & MF_CHECKED) {
      DrawCheckMark(hdc, rc.left + m.cxChar / 2, y, cr, m);
    }
    Label label = ParseLabel(item.text);
    DrawLabel(hdc, rc.left + PopupTextOffset(m), y, label, cr, m);
    if (item.IsPopup()) DrawSubmenuArrow(hdc, rc, cr, m);
    if (!label.keys.empty()) {
      SetTextColor(hdc, cr);
      // The key names start at the item's own xKeys entry, not after the label, so they can line
      // up in a column.
      TextOut(hdc, layout.xKeys[i], y, label.keys.c_str(),
              static_cast<int>(label.keys.size()));
    }
    if (static_cast<int>(i) == iHighlight) InvertRect(hdc, &rc);
  }
}

}  // namespace wpl::menu

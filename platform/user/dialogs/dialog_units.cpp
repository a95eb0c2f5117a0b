/*
 * Converts dialog units to pixels in integer arithmetic, multiplying before dividing so that
 * little precision is lost, and shifts window rectangles back onto the screen.
 */
#include "user/dialogs/dialog_units.h"

namespace wpl::dlg {

BaseUnits BaseUnitsFromFont(int cxAlphabet, int tmHeight) {
  // A width of 390 gives 390 / 26 = 15 for a pair of letters, and (15 + 1) / 2 rounds the half up
  // to 8.
  return BaseUnits{(cxAlphabet / 26 + 1) / 2, tmHeight};
}

int DuToPixelsX(int du, const BaseUnits& units) { return du * units.x / 4; }

int DuToPixelsY(int du, const BaseUnits& units) { return du * units.y / 8; }

RECT MapDialogUnits(const RECT& rc, const BaseUnits& units) {
  return RECT{DuToPixelsX(rc.left, units), DuToPixelsY(rc.top, units),
              DuToPixelsX(rc.right, units), DuToPixelsY(rc.bottom, units)};
}

RECT DialogItemRect(int x, int y, int cx, int cy, const BaseUnits& units) {
  int left = DuToPixelsX(x, units);
  int top = DuToPixelsY(y, units);
  return RECT{left, top, left + DuToPixelsX(cx, units),
              top + DuToPixelsY(cy, units)};
}

RECT KeepOnScreen(const RECT& rcWindow, int cxScreen, int cyScreen) {
  int dx = 0;
  int dy = 0;
  if (rcWindow.right > cxScreen) dx = cxScreen - rcWindow.right;
  // Tested after the right edge so that the left edge wins: left 40 and right 700 on a 640 wide
  // screen give dx -60, which this replaces with -40.
  if (rcWindow.left + dx < 0) dx = -rcWindow.left;
  if (rcWindow.bottom > cyScreen) dy = cyScreen - rcWindow.bottom;
  if (rcWindow.top + dy < 0) dy = -rcWindow.top;
  return RECT{rcWindow.left + dx, rcWindow.top + dy, rcWindow.right + dx,
              rcWindow.bottom + dy};
}

}  // namespace wpl::dlg

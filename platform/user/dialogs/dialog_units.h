// Dialog units and where a dialog's window goes on the screen.
#pragma once

#include "windows.h"

namespace wpl::dlg {

// Horizontal and vertical base units in pixels: a dialog unit is a quarter
// of x and an eighth of y.
struct BaseUnits {
  int x = 0;
  int y = 0;
};

// From the system font: cxAlphabet is the width of "A".."Z" followed by
// "a".."z", tmHeight the font's height.
BaseUnits BaseUnitsFromFont(int cxAlphabet, int tmHeight);

int DuToPixelsX(int du, const BaseUnits& units);
int DuToPixelsY(int du, const BaseUnits& units);

// Every coordinate of rc converted from dialog units to pixels.
RECT MapDialogUnits(const RECT& rc, const BaseUnits& units);

// The rectangle of a control or dialog client area given in dialog units
// by its position and size (each converted on its own, so the size does not
// depend on the position).
RECT DialogItemRect(int x, int y, int cx, int cy, const BaseUnits& units);

// Moves rcWindow as little as possible so that it lies on a screen of
// cxScreen x cyScreen; a window larger than the screen keeps its top left
// corner on the screen.
RECT KeepOnScreen(const RECT& rcWindow, int cxScreen, int cyScreen);

}  // namespace wpl::dlg

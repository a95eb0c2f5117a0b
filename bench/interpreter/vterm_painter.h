// Draws a libvterm screen as this terminal draws its own: the system font
// on a 32-bit bitmap of 80 x 25 cells and the same margins, black on white
// and white on black for reverse video, one TextOut a run of cells alike.
// It either draws damage as libvterm reports it or marks it and draws the
// marked cells once a frame.
#pragma once

#include <vterm.h>
#include <windows.h>

#include "wpl/surface.h"
#include "terminal_bitmap.h"

namespace zovbench {

// A cell's character as this terminal can show it: printable ASCII, else a
// space (an empty cell has none).
inline char CharOf(const VTermScreenCell& cell) {
  const uint32_t ch = cell.chars[0];
  return ch > ' ' && ch < 0x7F ? static_cast<char>(ch) : ' ';
}

class VTermPainter {
 public:
  static constexpr int kRows = 25;
  static constexpr int kCols = 80;

  explicit VTermPainter(const VTermScreen* screen);

  bool IsOpen() const { return bitmap_.IsOpen(); }

  // Draws the cells [startCol, endCol) of `row` from the screen.
  void Draw(int row, int startCol, int endCol);
  // Moves a rectangle of cells on the bitmap, as a scroll does.
  void Move(int destRow, int destCol, int srcRow, int srcCol, int rows,
            int cols);

  // Marks cells to draw at the next DrawMarked.
  void Mark(int startRow, int endRow, int startCol, int endCol);
  void DrawMarked();

  const wpl::Surface& Pixels() const { return bitmap_.Pixels(); }

 private:
  const VTermScreen* screen_;
  TerminalBitmap bitmap_;
  HDC hdc_;
  COLORREF crText_ = 0;
  COLORREF crBk_ = 0;
  // Per row, the marked columns [markFrom_, markTo_); empty when equal.
  int markFrom_[kRows] = {};
  int markTo_[kRows] = {};
};

}  // namespace zovbench

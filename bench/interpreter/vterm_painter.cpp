/*
 * Paints cells of a libvterm screen on a bitmap of its own, straight away with Draw and Move or
 * later with Mark and DrawMarked. A mark holds only columns, one span for each row. The cells are
 * read when Draw runs, so several changes between two DrawMarked calls cost one drawing of the
 * last state.
 */
#include "vterm_painter.h"

#include <algorithm>

#include "app/globals.h"

namespace zovbench {

VTermPainter::VTermPainter(const VTermScreen* screen)
    : screen_(screen), hdc_(bitmap_.Dc()) {
  // The colours the DC starts with serve as normal video; Draw swaps them for reverse.
  crText_ = GetTextColor(hdc_);
  crBk_ = GetBkColor(hdc_);
}

void VTermPainter::Draw(int row, int startCol, int endCol) {
  char text[kCols];
  int col = startCol;
  while (col < endCol) {
    // One run of cells with the same video, drawn by one call.
    const int from = col;
    bool reverse = false;
    for (; col < endCol; ++col) {
      VTermScreenCell cell;
      vterm_screen_get_cell(screen_, VTermPos{row, col}, &cell);
      const bool cellReverse = cell.attrs.reverse;
      if (col == from) {
        reverse = cellReverse;
      } else if (cellReverse != reverse) {
        // `col` stays on the cell that differs and opens the next run: with columns 3 and 4 of [0,
        // 10) reversed, the runs are 0-2, 3-4 and 5-9.
        break;
      }
      text[col - from] = CharOf(cell);
    }
    SetTextColor(hdc_, reverse ? crBk_ : crText_);
    SetBkColor(hdc_, reverse ? crText_ : crBk_);
    TextOut(hdc_, xMargin + from * cxChar, yMargin + row * cyLine, text,
            col - from);
  }
}

void VTermPainter::Move(int destRow, int destCol, int srcRow, int srcCol,
                        int rows, int cols) {
  BitBlt(hdc_, xMargin + destCol * cxChar, yMargin + destRow * cyLine,
         cols * cxChar, rows * cyLine, hdc_, xMargin + srcCol * cxChar,
         yMargin + srcRow * cyLine, SRCCOPY);
}

void VTermPainter::Mark(int startRow, int endRow, int startCol, int endCol) {
  for (int row = startRow; row < endRow; ++row) {
    if (markFrom_[row] == markTo_[row]) {
      markFrom_[row] = startCol;
      markTo_[row] = endCol;
    } else {
      // One span must cover both marks: [2, 5) and [10, 12) become [2, 12), and the cells between
      // are drawn again too.
      markFrom_[row] = std::min(markFrom_[row], startCol);
      markTo_[row] = std::max(markTo_[row], endCol);
    }
  }
}

void VTermPainter::DrawMarked() {
  for (int row = 0; row < kRows; ++row) {
    if (markFrom_[row] == markTo_[row]) continue;
    Draw(row, markFrom_[row], markTo_[row]);
    markFrom_[row] = markTo_[row] = 0;
  }
}

}  // namespace zovbench

// Painting an edit control: only the lines the update rectangle touches,
// each as at most three runs of text (before, in and after the selection),
// the selection in inverted colours.
#include <algorithm>
#include <string>

#include "user/controls/edit_control.h"

namespace wpl::edit {

void EditControl::Paint(HDC hdc, const RECT& rcPaint) const {
  COLORREF crText = GetSysColor(COLOR_WINDOWTEXT);
  COLORREF crBk = GetSysColor(COLOR_WINDOW);
  HBRUSH hbrBk = CreateSolidBrush(crBk);
  SetBkMode(hdc, OPAQUE);

  int top = TextTop();
  int left = TextLeft();
  RECT rc{0, 0, cxClient_, top};
  FillRect(hdc, &rc, hbrBk);
  rc = RECT{0, top, left, cyClient_};
  FillRect(hdc, &rc, hbrBk);

  int firstRow = std::max(0, (rcPaint.top - top) / cyLine_);
  int lastRow = (std::min(rcPaint.bottom, cyClient_) - top - 1) / cyLine_;
  // Cells that show, the last one possibly in part.
  int columns = (cxClient_ - left + cxChar_ - 1) / cxChar_;
  bool fSel = ShowsSelection();
  size_t selStart = text_.SelStart(), selEnd = text_.SelEnd();
  std::string cells;
  for (int row = firstRow; row <= lastRow; ++row) {
    int line = text_.FirstLine() + row;
    int y = top + row * cyLine_;
    int x = left;
    if (line < text_.LineCount()) {
      cells.clear();
      text_.AppendCells(line, text_.FirstColumn(), columns, &cells);
      int n = static_cast<int>(cells.size());
      int a = n, b = n;  // the selected cells are [a, b)
      size_t start = text_.LineStart(line), end = text_.LineEnd(line);
      if (fSel && selStart <= end && selEnd >= start) {
        auto cell = [&](size_t off) {
          return std::clamp(text_.ColumnOfOffset(off) - text_.FirstColumn(), 0,
                            n);
        };
        a = cell(std::max(selStart, start));
        b = cell(std::min(selEnd, end));
      }
      SetTextColor(hdc, crText);
      SetBkColor(hdc, crBk);
      if (a > 0) TextOut(hdc, x, y, cells.data(), a);
      if (b > a) {
        SetTextColor(hdc, crBk);
        SetBkColor(hdc, crText);
        TextOut(hdc, x + a * cxChar_, y, cells.data() + a, b - a);
        SetTextColor(hdc, crText);
        SetBkColor(hdc, crBk);
      }
      if (n > b) TextOut(hdc, x + b * cxChar_, y, cells.data() + b, n - b);
      x += n * cxChar_;
    }
    rc = RECT{x, y, cxClient_, y + cyLine_};
    FillRect(hdc, &rc, hbrBk);
  }
  DeleteObject(hbrBk);
}

}  // namespace wpl::edit

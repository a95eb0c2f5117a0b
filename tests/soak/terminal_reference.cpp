/*
 * Judges a screenshot by comparing it with two renderings of the terminal's model. Feed draws into
 * drawn_ as bytes arrive; Shows rebuilds repainted_ from the character rows and accepts a pixel
 * that matches either one. The rows, cursor and parser state are globals rather than members, so
 * instances don't keep their own.
 */
#include "terminal_reference.h"

#include <algorithm>
#include <cstring>

#include "app/globals.h"
#include "terminal/termscreen.h"

namespace soak {

void TerminalReference::Reopened() { pState = ST_GROUND; }

// As the terminal window paints: every row in the context's own colours.
void TerminalReference::Repaint() {
  HDC hdc = repainted_.Dc();
  const wpl::Surface& s = repainted_.Pixels();
  // TextOut covers just each row's string, so text from an earlier repaint must be cleared first.
  PatBlt(hdc, 0, 0, s.cx, s.cy, WHITENESS);
  for (short iRow = 0; iRow < SCREEN_ROWS; iRow++)
    TextOut(hdc, xMargin, yMargin + iRow * cyLine, achScreen[iRow],
            (int)strlen(achScreen[iRow]));
}

bool TerminalReference::Shows(const wpl::Surface& screen, const Box& client,
                              std::string* pWhy) {
  // Feed leaves repainted_ alone, so it is stale until redrawn here.
  Repaint();
  const wpl::Surface& drawn = drawn_.Pixels();
  const wpl::Surface& repainted = repainted_.Pixels();
  // A client area larger or smaller than the reference is compared over the common part only.
  const int cx = std::min(drawn.cx, client.right - client.left);
  const int cy = std::min(drawn.cy, client.bottom - client.top);
  if (client.left < 0 || client.top < 0 || client.left + cx > screen.cx ||
      client.top + cy > screen.cy) {
    *pWhy = "the client area is not all on the screen";
    return false;
  }
  // Half-open cell: the right and bottom edges belong to the neighbours and are still compared.
  const Box caret{xMargin + nCol * cxChar, yMargin + nRow * cyLine,
                  xMargin + (nCol + 1) * cxChar, yMargin + (nRow + 1) * cyLine};
  for (int y = 0; y < cy; ++y) {
    for (int x = 0; x < cx; ++x) {
      if (x >= caret.left && x < caret.right && y >= caret.top &&
          y < caret.bottom)
        continue;
      uint32_t got = screen.At(client.left + x, client.top + y);
      if (got != drawn.At(x, y) && got != repainted.At(x, y)) {
        *pWhy = "pixel " + std::to_string(x) + "," + std::to_string(y) +
                " of the client area (row " +
                std::to_string((y - yMargin) / cyLine) + ", column " +
                std::to_string((x - xMargin) / cxChar) + ")";
        return false;
      }
    }
  }
  return true;
}

}  // namespace soak

/*
 * Draws the underline of a run of cells as a filled rectangle one pixel high.
 */
#include "gdi/text_draw.h"

#include <algorithm>

#include "gdi/device_context.h"
#include "gdi/system_font.h"

namespace wpl::gdi {

void UnderlineCells(DC& dc, int x, int y, int first, int count,
                    const RECT& rcClip) {
  const FontMetrics& m = SystemFontMetrics();
  // One row below the baseline, inside the cell.
  const int row = y + dc.origin.y + std::min(m.ascent + 1, m.cyCell - 1);
  // Cells have one fixed width, so with 8-pixel cells first = 3 starts 24 pixels in.
  const int left = x + dc.origin.x + first * m.cxCell;
  const RECT rc =
      Intersection(RECT{left, row, left + count * m.cxCell, row + 1}, rcClip);
  if (!RectEmpty(rc)) dc.surface->Fill(rc, DevicePixel(dc, dc.state.crText));
}

}  // namespace wpl::gdi

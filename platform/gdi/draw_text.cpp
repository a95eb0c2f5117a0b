// DrawText: formatted text in a rectangle.
#include <algorithm>
#include <cstring>
#include <string_view>

#include "gdi/device_context.h"
#include "gdi/system_font.h"
#include "gdi/text_draw.h"
#include "gdi/text_layout.h"

using namespace wpl::gdi;

// Lays the text out in lines of fixed-size cells, then either measures them or draws them one
// below the other.
int DrawText(HDC hDC, LPCSTR lpString, int nCount, LPRECT lpRect,
             WORD wFormat) {
  DC* dc = FindDC(hDC);
  if (!dc || !lpRect || (!lpString && nCount != 0)) return 0;
  // A negative count means the string ends at its NUL; a null string gets this far only with a
  // count of 0.
  const size_t length = nCount < 0 ? std::strlen(lpString) : nCount;
  const FontMetrics& m = SystemFontMetrics();
  const int columns = std::max(0, (lpRect->right - lpRect->left) / m.cxCell);
  const auto lines = LayoutText(
      std::string_view(lpString ? lpString : "", length), wFormat, columns);

  const int height = static_cast<int>(lines.size()) * m.cyCell;
  if (wFormat & DT_CALCRECT) {
    size_t widest = 0;
    for (const TextLine& line : lines) {
      widest = std::max(widest, line.shown.size());
    }
    // Measuring moves only the right and bottom edges and draws nothing.
    lpRect->right = lpRect->left + static_cast<int>(widest) * m.cxCell;
    lpRect->bottom = lpRect->top + height;
    return height;
  }

  int top = lpRect->top;
  if (wFormat & DT_SINGLELINE) {
    if (wFormat & DT_VCENTER) {
      // A 16-pixel line in a 40-pixel rectangle moves down 12; in a 10-pixel one it moves up 3.
      top += (lpRect->bottom - lpRect->top - height) / 2;
    } else if (wFormat & DT_BOTTOM) {
      top = lpRect->bottom - height;
    }
  }
  // DT_NOCLIP lifts only the limit of lpRect; the DC's own clip still holds. The clip is in
  // surface coordinates, while x and y below stay logical.
  const RECT clip =
      (wFormat & DT_NOCLIP) ? SurfaceClip(*dc) : ClippedToSurface(*dc, *lpRect);
  int y = top;
  for (const TextLine& line : lines) {
    const int n = static_cast<int>(line.shown.size());
    const int width = n * m.cxCell;
    int x = lpRect->left;
    if (wFormat & DT_CENTER) {
      x += (lpRect->right - lpRect->left - width) / 2;
    } else if (wFormat & DT_RIGHT) {
      x = lpRect->right - width;
    }
    DrawTextRun(*dc, x, y, line.shown.data(), n, clip);
    for (int col : line.underline) UnderlineCells(*dc, x, y, col, 1, clip);
    y += m.cyCell;
  }
  // The offset of the first line counts too: the line centred above returns 12 + 16 = 28.
  return top - lpRect->top + height;
}

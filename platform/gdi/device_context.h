// Device contexts: finding them, and turning their logical coordinates and
// colours into the pixels of the surface they draw on.
#pragma once

#include <windows.h>

#include "gdi/object_table.h"

namespace wpl::gdi {

DC* FindDC(HDC hdc);

// The pixel a colour becomes on the DC's surface: black or white on a
// monochrome bitmap, by brightness.
uint32_t DevicePixel(const DC& dc, COLORREF cr);

// The DC's clip rectangle within its surface, in surface coordinates.
RECT SurfaceClip(const DC& dc);

// A logical rectangle on the surface, cut to the clip; may come out empty.
RECT ClippedToSurface(const DC& dc, const RECT& rcLogical);

// The brush or pen a DC has selected (never null: a deleted object cannot be
// selected).
const Brush& SelectedBrush(const DC& dc);
const Pen& SelectedPen(const DC& dc);

inline bool RectEmpty(const RECT& rc) {
  return rc.left >= rc.right || rc.top >= rc.bottom;
}
RECT Intersection(const RECT& a, const RECT& b);

}  // namespace wpl::gdi

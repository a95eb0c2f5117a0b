// Device contexts: finding them, and turning their logical coordinates and
// colours into the pixels of the surface they draw on.
#pragma once

#include <windows.h>

#include "gdi/object_table.h"

namespace wpl::gdi {

inline DC* FindDC(HDC hdc) { return FindMade<DC>(hdc); }

// The pixel a colour becomes on the DC's surface: black or white on a
// monochrome bitmap, by brightness.
inline uint32_t DevicePixel(const DC& dc, COLORREF cr) {
  const uint32_t px = PixelFromColor(cr);
  if (!dc.mono) return px;
  const int r = (px >> 16) & 0xFF, g = (px >> 8) & 0xFF, b = px & 0xFF;
  return (r * 299 + g * 587 + b * 114) / 1000 >= 128 ? 0xFFFFFF : 0x000000;
}

// A logical rectangle on the surface, cut to the clip; may come out empty.
RECT ClippedToSurface(const DC& dc, const RECT& rcLogical);

// The brush or pen a DC has selected (never null: a deleted object cannot be
// selected).
const Brush& SelectedBrush(const DC& dc);
const Pen& SelectedPen(const DC& dc);

// The DC's clip rectangle within its surface, in surface coordinates.
inline RECT SurfaceClip(const DC& dc) {
  return Intersection(dc.state.rcClip, dc.surface->Bounds());
}

}  // namespace wpl::gdi

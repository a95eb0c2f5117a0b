/*
 * Keeps a block of 32-bit pixels that can be resized, filled and copied from. Writers clip to the
 * bounds first, then add the rectangle they changed to the pending damage. TakeDamage hands that
 * rectangle over and empties it, so a change is reported to one taker.
 */
#include "wpl/surface.h"

#include <algorithm>
#include <cstring>

namespace wpl {

Surface::Surface(int cxNew, int cyNew, uint32_t fill) {
  Resize(cxNew, cyNew, fill);
}

void Surface::Resize(int cxNew, int cyNew, uint32_t fill) {
  cxNew = std::max(cxNew, 0);
  cyNew = std::max(cyNew, 0);
  std::vector<uint32_t> pxNew(static_cast<size_t>(cxNew) * cyNew, fill);
  const int cxKeep = std::min(cx, cxNew);
  const int cyKeep = std::min(cy, cyNew);
  // Rows are copied one by one because the row length changes. Row() still needs the old size, so
  // cx and cy are set only afterwards.
  for (int y = 0; y < cyKeep; ++y) {
    std::memcpy(pxNew.data() + static_cast<size_t>(y) * cxNew, Row(y),
                sizeof(uint32_t) * cxKeep);
  }
  px.swap(pxNew);
  cx = cxNew;
  cy = cyNew;
  rcDamage = RECT{0, 0, 0, 0};
  AddDamage(Bounds());
}

void Surface::Fill(const RECT& rc, uint32_t pixel) {
  const RECT r = Intersection(rc, Bounds());
  if (RectEmpty(r)) return;
  for (int y = r.top; y < r.bottom; ++y) {
    std::fill(Row(y) + r.left, Row(y) + r.right, pixel);
  }
  AddDamage(r);
}

RECT Surface::Blit(int x, int y, const Surface& src, const RECT& rcSrc) {
  RECT s = Intersection(rcSrc, src.Bounds());
  // Shift the destination by what clipping the source cut off.
  x += s.left - rcSrc.left;
  y += s.top - rcSrc.top;
  const RECT d = Intersection(
      RECT{x, y, x + (s.right - s.left), y + (s.bottom - s.top)}, Bounds());
  if (RectEmpty(d) || RectEmpty(s)) return RECT{0, 0, 0, 0};
  // If clipping moved the left edge from -3 to 0, reading starts 3 pixels further into the source.
  const int sx = s.left + (d.left - x);
  const int sy = s.top + (d.top - y);
  const int w = d.right - d.left;
  const int h = d.bottom - d.top;
  // Rows bottom up when copying downwards within one surface.
  const bool up = (&src == this) && (d.top > sy);
  for (int i = 0; i < h; ++i) {
    const int row = up ? h - 1 - i : i;
    // Within one surface a row can overlap itself sideways, which memmove allows.
    std::memmove(Row(d.top + row) + d.left, src.Row(sy + row) + sx,
                 sizeof(uint32_t) * w);
  }
  AddDamage(d);
  return d;
}

RECT Surface::TakeDamage() {
  const RECT r = rcDamage;
  rcDamage = RECT{0, 0, 0, 0};
  return r;
}

}  // namespace wpl

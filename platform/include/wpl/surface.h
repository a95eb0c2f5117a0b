// A drawing surface: the pixels a device context draws into.  Windows keep
// one for their client area, bitmaps keep one each, and the compositor reads
// them.  Every change records its rectangle in rcDamage so the compositor
// recomposes only what changed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <windows.h>

#include "wpl/rect_ops.h"

namespace wpl {

// Surface pixels are 0x00RRGGBB; a COLORREF is 0x00BBGGRR.  Either is the
// other with its three low bytes reversed: one byte swap and a shift.
constexpr uint32_t PixelFromColor(COLORREF cr) {
  return __builtin_bswap32(cr & 0xFFFFFF) >> 8;
}
constexpr COLORREF ColorFromPixel(uint32_t px) {
  return __builtin_bswap32(px & 0xFFFFFF) >> 8;
}

struct Surface {
  int cx = 0;
  int cy = 0;
  std::vector<uint32_t> px;   // 0x00RRGGBB, row-major, cx * cy
  RECT rcDamage{0, 0, 0, 0};  // union of pixels changed since TakeDamage

  Surface() = default;
  Surface(int cxNew, int cyNew, uint32_t fill);

  // Changes the size, keeping the pixels that stay inside and filling the
  // rest with `fill`.  The whole surface counts as damaged.
  void Resize(int cxNew, int cyNew, uint32_t fill);

  uint32_t* Row(int y) { return px.data() + static_cast<size_t>(y) * cx; }
  const uint32_t* Row(int y) const {
    return px.data() + static_cast<size_t>(y) * cx;
  }
  uint32_t At(int x, int y) const { return Row(y)[x]; }
  RECT Bounds() const { return RECT{0, 0, cx, cy}; }

  // Fills rc (clipped to the surface) with one pixel value.
  void Fill(const RECT& rc, uint32_t pixel);
  // Copies rcSrc of src to (x, y), clipped to both surfaces, and returns
  // the part of this surface written.  src may be this surface;
  // overlapping copies come out right.
  RECT Blit(int x, int y, const Surface& src, const RECT& rcSrc);

  // Adds rc, clipped to the surface, to the damage.  Inline: every drawing
  // call ends here.
  void AddDamage(const RECT& rc) {
    const RECT r = Intersection(rc, Bounds());
    if (!RectEmpty(r)) AddDamageInside(r);
  }
  // The same for a rectangle not empty and inside the surface.
  void AddDamageInside(const RECT& r) {
    rcDamage = RectEmpty(rcDamage) ? r : Union(rcDamage, r);
  }
  // Returns the damage and clears it.
  RECT TakeDamage();
};

}  // namespace wpl

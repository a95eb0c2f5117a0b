/*
 * Builds the expected screen with plain loops over raw pixel arrays and finds the first pixel at
 * which two screens disagree. DrawReference goes up the layer stack once, painting a layer and
 * then the overlays tied to its index, so a higher layer covers the overlays of a lower one.
 * FirstDifference walks two arrays in step, so both screens must be of one size.
 */
#include "reference.h"

#include <algorithm>

using wpl::Layer;
using wpl::Overlay;
using wpl::Surface;

// Raw rows: the surface's inline accessors may come from a copy that
// carries the coverage.
void DrawReference(Surface& screen, const std::vector<Layer>& layers,
                   const std::vector<Overlay>& overlays) {
  const int cx = screen.cx, cy = screen.cy;
  uint32_t* const px = screen.px.data();
  std::fill(px, px + size_t(cx) * cy, 0u);
  for (size_t i = 0; i < layers.size(); ++i) {
    const Layer& l = layers[i];
    const RECT rc = wpl::Intersection(l.rcClip, RECT{0, 0, cx, cy});
    const uint32_t* src = l.surface ? l.surface->px.data() : nullptr;
    const int scx = l.surface ? l.surface->cx : 0;
    const int scy = l.surface ? l.surface->cy : 0;
    for (int y = rc.top; y < rc.bottom; ++y) {
      uint32_t* row = px + size_t(y) * cx;
      const int sy = y - l.origin.y;
      for (int x = rc.left; x < rc.right; ++x) {
        const int sx = x - l.origin.x;
        // A layer without a surface fills its whole clip. One with a surface leaves alone the
        // pixels it does not reach: with origin.x 10 and a width of 8, x 18 gives sx 8 and keeps
        // what lies below.
        if (!src)
          row[x] = l.fill;
        else if (sx >= 0 && sx < scx && sy >= 0 && sy < scy)
          row[x] = src[size_t(sy) * scx + sx];
      }
    }
    for (const Overlay& ov : overlays) {
      if (ov.aboveLayer != i) continue;
      const RECT inv = wpl::Intersection(wpl::Intersection(ov.rc, ov.rcClip),
                                         RECT{0, 0, cx, cy});
      const uint32_t* mask = ov.mask ? ov.mask->px.data() : nullptr;
      const int mcx = ov.mask ? ov.mask->cx : 0;
      const int mcy = ov.mask ? ov.mask->cy : 0;
      for (int y = inv.top; y < inv.bottom; ++y) {
        uint32_t* row = px + size_t(y) * cx;
        const int my = y - ov.rc.top;
        for (int x = inv.left; x < inv.right; ++x) {
          const int mx = x - ov.rc.left;
          // A mask is not repeated past its size, and its top byte is ignored. Inverting by XOR
          // means two overlays over one pixel cancel out.
          if (!mask || (mx < mcx && my < mcy &&
                        (mask[size_t(my) * mcx + mx] & 0xFFFFFF) != 0))
            row[x] ^= 0xFFFFFF;
        }
      }
    }
  }
}

bool FirstDifference(const Surface& a, const Surface& b, POINT* pAt) {
  const uint32_t* pa = a.px.data();
  const uint32_t* pb = b.px.data();
  for (size_t i = 0; i < size_t(a.cx) * a.cy; ++i) {
    if (pa[i] != pb[i]) {
      *pAt = POINT{int(i % a.cx), int(i / a.cx)};
      return true;
    }
  }
  return false;
}

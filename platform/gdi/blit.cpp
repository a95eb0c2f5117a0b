// PatBlt and BitBlt: raster operations on rectangles of a DC, with a source
// DC converted between monochrome and colour as Windows converts it.
#include <vector>

#include "gdi/device_context.h"
#include "gdi/raster_ops.h"

using namespace wpl;
using namespace wpl::gdi;

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;

// Runs a raster operation on rc (surface coordinates, already clipped) with
// one source row per destination row, or none.
void RopRect(DC& dc, const RECT& rc, uint8_t code, const uint32_t* src,
             int srcStride) {
  uint32_t pattern = 0;
  if (RopUsesPattern(code)) pattern = DevicePixel(dc, SelectedBrush(dc).color);
  const int w = rc.right - rc.left;
  for (int y = rc.top; y < rc.bottom; ++y) {
    ApplyRop(code, pattern, src, dc.surface->Row(y) + rc.left, w);
    if (src) src += srcStride;
  }
  dc.surface->AddDamage(rc);
}

// A hollow brush gives an operation on the pattern nothing to paint.
bool PaintsNothing(const DC& dc, uint8_t code) {
  return RopUsesPattern(code) && SelectedBrush(dc).hollow;
}

// The source pixel as the destination takes it: a monochrome source becomes
// the destination's text colour (black) and background colour (white); a
// colour source on a monochrome destination is white where it has the
// source's background colour and black elsewhere.
uint32_t Convert(uint32_t px, bool srcMono, bool dstMono, uint32_t srcBk,
                 uint32_t dstText, uint32_t dstBk) {
  if (srcMono && !dstMono) return px ? dstBk : dstText;
  if (!srcMono && dstMono) return px == srcBk ? kWhite : 0;
  return px;
}

}  // namespace

BOOL PatBlt(HDC hDC, int x, int y, int nWidth, int nHeight, DWORD dwRop) {
  DC* dc = FindDC(hDC);
  const uint8_t code = RopCode(dwRop);
  if (!dc || RopUsesSource(code)) return FALSE;
  if (nWidth < 0) x += nWidth, nWidth = -nWidth;
  if (nHeight < 0) y += nHeight, nHeight = -nHeight;
  const RECT rc = ClippedToSurface(*dc, RECT{x, y, x + nWidth, y + nHeight});
  if (RectEmpty(rc) || PaintsNothing(*dc, code)) return TRUE;
  RopRect(*dc, rc, code, nullptr, 0);
  return TRUE;
}

BOOL BitBlt(HDC hDestDC, int x, int y, int nWidth, int nHeight, HDC hSrcDC,
            int xSrc, int ySrc, DWORD dwRop) {
  const uint8_t code = RopCode(dwRop);
  if (!RopUsesSource(code)) {
    return FindDC(hDestDC) ? PatBlt(hDestDC, x, y, nWidth, nHeight, dwRop)
                           : FALSE;
  }
  DC* dst = FindDC(hDestDC);
  DC* src = FindDC(hSrcDC);
  if (!dst || !src || nWidth < 0 || nHeight < 0) return FALSE;
  if (PaintsNothing(*dst, code)) return TRUE;

  // Source position minus destination position, in surface coordinates.
  const int dx = (xSrc + src->origin.x) - (x + dst->origin.x);
  const int dy = (ySrc + src->origin.y) - (y + dst->origin.y);
  RECT rc = ClippedToSurface(*dst, RECT{x, y, x + nWidth, y + nHeight});
  const RECT srcBounds = src->surface->Bounds();
  rc = Intersection(rc, RECT{srcBounds.left - dx, srcBounds.top - dy,
                             srcBounds.right - dx, srcBounds.bottom - dy});
  if (RectEmpty(rc)) return TRUE;

  // The source is copied out first, so a blit within one surface reads
  // pixels before it overwrites them.
  static std::vector<uint32_t> scratch;
  const int w = rc.right - rc.left, h = rc.bottom - rc.top;
  scratch.resize(static_cast<size_t>(w) * h);
  const uint32_t srcBk = PixelFromColor(src->state.crBk);
  const uint32_t dstText = DevicePixel(*dst, dst->state.crText);
  const uint32_t dstBk = DevicePixel(*dst, dst->state.crBk);
  const bool same = src->mono == dst->mono;
  for (int row = 0; row < h; ++row) {
    const uint32_t* in = src->surface->Row(rc.top + dy + row) + rc.left + dx;
    uint32_t* out = scratch.data() + static_cast<size_t>(row) * w;
    for (int k = 0; k < w; ++k) {
      out[k] =
          same ? in[k]
               : Convert(in[k], src->mono, dst->mono, srcBk, dstText, dstBk);
    }
  }
  RopRect(*dst, rc, code, scratch.data(), w);
  return TRUE;
}

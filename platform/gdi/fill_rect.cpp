// The rectangle painting calls of USER: FillRect, FrameRect, InvertRect.
#include "gdi/device_context.h"
#include "gdi/raster_ops.h"

using namespace wpl;
using namespace wpl::gdi;

namespace {

// Paints rc (logical) with a brush; nothing for a hollow one.
void PaintRect(DC& dc, const RECT& rcLogical, const Brush& brush) {
  if (brush.hollow) return;
  const RECT rc = ClippedToSurface(dc, rcLogical);
  // On a monochrome surface DevicePixel turns the brush colour into black or white, with no
  // dither.
  if (!RectEmpty(rc)) dc.surface->Fill(rc, DevicePixel(dc, brush.color));
}

}  // namespace

int FillRect(HDC hDC, const RECT* lpRect, HBRUSH hBrush) {
  DC* dc = FindDC(hDC);
  const Brush* brush = Objects().FindAs<Brush>(hBrush);
  // The brush comes from the argument and need not be selected into the DC. A hollow one still
  // returns 1, though nothing is painted.
  if (!dc || !brush || !lpRect) return 0;
  PaintRect(*dc, *lpRect, *brush);
  return 1;
}

int FrameRect(HDC hDC, const RECT* lpRect, HBRUSH hBrush) {
  DC* dc = FindDC(hDC);
  const Brush* brush = Objects().FindAs<Brush>(hBrush);
  if (!dc || !brush || !lpRect) return 0;
  const RECT& r = *lpRect;
  if (RectEmpty(r)) return 1;
  // The top and bottom edges take the full width and the sides only the rows between, so corners
  // are not painted twice: for {0, 0, 10, 5} the sides cover rows 1 to 3.
  PaintRect(*dc, RECT{r.left, r.top, r.right, r.top + 1}, *brush);
  PaintRect(*dc, RECT{r.left, r.bottom - 1, r.right, r.bottom}, *brush);
  PaintRect(*dc, RECT{r.left, r.top + 1, r.left + 1, r.bottom - 1}, *brush);
  PaintRect(*dc, RECT{r.right - 1, r.top + 1, r.right, r.bottom - 1}, *brush);
  return 1;
}

void InvertRect(HDC hDC, const RECT* lpRect) {
  DC* dc = FindDC(hDC);
  if (!dc || !lpRect) return;
  const RECT rc = ClippedToSurface(*dc, *lpRect);
  if (RectEmpty(rc)) return;
  for (int y = rc.top; y < rc.bottom; ++y) {
    // DSTINVERT works on the destination alone, hence the pattern of 0 and the null source.
    ApplyRop(RopCode(DSTINVERT), 0, nullptr, dc->surface->Row(y) + rc.left,
             rc.right - rc.left);
  }
  // The rows were written directly through Row, so the changed area has to be reported here.
  dc->surface->AddDamage(rc);
}

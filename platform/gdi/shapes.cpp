// Lines, rectangles and single pixels.
#include <algorithm>
#include <cstdlib>
#include <optional>
#include <utility>

#include "gdi/device_context.h"

using namespace wpl;
using namespace wpl::gdi;

namespace {

// A pen's stroke on one DC's surface, in surface coordinates.  The style's
// phase runs on from one segment to the next.
struct Stroke {
  Surface& surface;
  RECT clip;
  uint32_t ink;
  std::optional<uint32_t> gap;  // fills a styled pen's gaps (OPAQUE mode)
  int style;
  int width;
  int phase = 0;
  RECT drawn{0, 0, 0, 0};

  Stroke(DC& dc, const Pen& pen)
      : surface(*dc.surface),
        clip(SurfaceClip(dc)),
        ink(DevicePixel(dc, pen.color)),
        style(pen.style),
        width(pen.width) {
    if (dc.state.bkMode == OPAQUE) gap = DevicePixel(dc, dc.state.crBk);
  }

  // Dashes are 18 pixels with 6 between, dots 3 with 3 between.
  bool InkAt(int n) const {
    // The phase wraps at the length of one mark and its gap: for PS_DASH, 17 is still ink, 18 to
    // 23 are gap and 24 starts the next dash.
    switch (style) {
      case PS_DASH:
        return n % 24 < 18;
      case PS_DOT:
        return n % 6 < 3;
      default:
        return true;
    }
  }

  void Plot(int x, int y) {
    // The phase advances before any test, so gaps and clipped points count too and the pattern
    // does not shift with the clip.
    const bool on = InkAt(phase++);
    if (!on && !gap) return;
    const uint32_t px = on ? ink : *gap;
    // A width of 3 at x = 10 covers 9 to 11, a width of 2 covers 9 and 10.
    const RECT r =
        Intersection(RECT{x - width / 2, y - width / 2, x - width / 2 + width,
                          y - width / 2 + width},
                     clip);
    if (RectEmpty(r)) return;
    for (int row = r.top; row < r.bottom; ++row) {
      std::fill(surface.Row(row) + r.left, surface.Row(row) + r.right, px);
    }
    // The first piece replaces the empty rectangle; a union with it would stretch the damage to
    // (0, 0).
    drawn = RectEmpty(drawn)
                ? r
                : RECT{std::min(drawn.left, r.left), std::min(drawn.top, r.top),
                       std::max(drawn.right, r.right),
                       std::max(drawn.bottom, r.bottom)};
  }

  // From a up to, but not including, b.
  void Line(POINT a, POINT b) {
    const int dx = std::abs(b.x - a.x), dy = -std::abs(b.y - a.y);
    const int sx = a.x < b.x ? 1 : -1, sy = a.y < b.y ? 1 : -1;
    // From (0, 0) to (3, 1) err starts at 3 - 1 = 2, and the points plotted are (0, 0), (1, 0) and
    // (2, 1).
    int err = dx + dy;
    for (POINT p = a; p.x != b.x || p.y != b.y;) {
      Plot(p.x, p.y);
      // Both tests use the error from before either step, so one pass can move diagonally.
      const int e2 = 2 * err;
      if (e2 >= dy) err += dy, p.x += sx;
      if (e2 <= dx) err += dx, p.y += sy;
    }
  }

  // Damage is added once, as the box around the whole stroke.
  ~Stroke() { surface.AddDamage(drawn); }
};

POINT OnSurface(const DC& dc, int x, int y) {
  return POINT{x + dc.origin.x, y + dc.origin.y};
}

bool InClip(const DC& dc, POINT p) {
  const RECT c = SurfaceClip(dc);
  return p.x >= c.left && p.x < c.right && p.y >= c.top && p.y < c.bottom;
}

}  // namespace

// Returns the old position, x in the low word and y in the high one, each cut to 16 bits.
DWORD MoveTo(HDC hDC, int x, int y) {
  DC* dc = FindDC(hDC);
  if (!dc) return 0;
  const POINT old = std::exchange(dc->state.pos, POINT{x, y});
  return MAKELONG(old.x, old.y);
}

BOOL LineTo(HDC hDC, int x, int y) {
  DC* dc = FindDC(hDC);
  if (!dc) return FALSE;
  const Pen& pen = SelectedPen(*dc);
  if (pen.style != PS_NULL) {
    Stroke(*dc, pen).Line(OnSurface(*dc, dc->state.pos.x, dc->state.pos.y),
                          OnSurface(*dc, x, y));
  }
  // The position moves with a null pen too. The end pixel stays undrawn, for a next line to start
  // on.
  dc->state.pos = POINT{x, y};
  return TRUE;
}

BOOL Rectangle(HDC hDC, int x1, int y1, int x2, int y2) {
  DC* dc = FindDC(hDC);
  if (!dc) return FALSE;
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  const Pen& pen = SelectedPen(*dc);
  const Brush& brush = SelectedBrush(*dc);
  // The outline takes the outermost pixels inside (x2, y2); without one the
  // filled area ends there as well.
  const int inset = pen.style == PS_NULL ? 0 : 1;
  if (!brush.hollow) {
    // For (0, 0)-(4, 3) with a pen the fill is (1, 1)-(3, 2), 2 pixels; a one-pixel outline takes
    // the other 10.
    const RECT rc =
        ClippedToSurface(*dc, RECT{x1 + inset, y1 + inset, x2 - 1, y2 - 1});
    if (!RectEmpty(rc)) dc->surface->Fill(rc, DevicePixel(*dc, brush.color));
  }
  if (pen.style != PS_NULL && x2 > x1 && y2 > y1) {
    Stroke stroke(*dc, pen);
    const POINT corners[] = {OnSurface(*dc, x1, y1), OnSurface(*dc, x2 - 1, y1),
                             OnSurface(*dc, x2 - 1, y2 - 1),
                             OnSurface(*dc, x1, y2 - 1)};
    // Each side leaves out its end, which is the start of the next, and the one Stroke carries the
    // pattern round the corners.
    for (int i = 0; i < 4; ++i) stroke.Line(corners[i], corners[(i + 1) % 4]);
  }
  return TRUE;
}

DWORD SetPixel(HDC hDC, int x, int y, DWORD crColor) {
  DC* dc = FindDC(hDC);
  if (!dc) return CLR_INVALID;
  const POINT p = OnSurface(*dc, x, y);
  if (!InClip(*dc, p)) return CLR_INVALID;
  const uint32_t px = DevicePixel(*dc, crColor);
  dc->surface->Row(p.y)[p.x] = px;
  dc->surface->AddDamage(RECT{p.x, p.y, p.x + 1, p.y + 1});
  // This is the colour of the pixel as stored, which can differ from crColor once converted for
  // the DC.
  return ColorFromPixel(px);
}

DWORD GetPixel(HDC hDC, int x, int y) {
  DC* dc = FindDC(hDC);
  if (!dc) return CLR_INVALID;
  const POINT p = OnSurface(*dc, x, y);
  if (!InClip(*dc, p)) return CLR_INVALID;
  return ColorFromPixel(dc->surface->At(p.x, p.y));
}

/*
 * Draws by testing canvas pixels against half-open bounds and writing the ones a call covers.
 * Callers give logical coordinates; adding the origin gives canvas coordinates, in which the clip
 * and Visible work. Area calls hand a callback to EachVisible, lines go through Stroke, and
 * single-pixel calls ask Visible themselves. Colours pass through DevicePixel before they are
 * drawn, so a monochrome canvas holds only 0 and kWhite. Drawing writes end in Canvas::Put, which
 * does no bounds check and relies on the visibility test made before it.
 */
#include "reference.h"

#include <algorithm>
#include <cstdlib>

#include "gdi/system_font.h"
#include "gdi/text_layout.h"

namespace reference {

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;

// The upper bound is left out, so an empty or reversed range holds nothing; a reversed RECT
// therefore covers no pixel.
bool Within(long long v, long long lo, long long hi) {
  return v >= lo && v < hi;
}

// Inside the canvas and the clip.
bool Visible(const Dc& dc, long long x, long long y) {
  return Within(x, 0, dc.canvas->cx) && Within(y, 0, dc.canvas->cy) &&
         Within(x, dc.clip.left, dc.clip.right) &&
         Within(y, dc.clip.top, dc.clip.bottom);
}

// Calls f(x, y, lx, ly) for every visible canvas pixel, with its logical
// coordinates.
template <class F>
void EachVisible(const Dc& dc, F f) {
  for (int y = 0; y < dc.canvas->cy; ++y) {
    for (int x = 0; x < dc.canvas->cx; ++x) {
      if (Visible(dc, x, y)) {
        // Widened before the subtraction, so that a far-off origin cannot overflow an int.
        f(x, y, static_cast<long long>(x) - dc.origin.x,
          static_cast<long long>(y) - dc.origin.y);
      }
    }
  }
}

bool InRect(long long lx, long long ly, long long left, long long top,
            long long right, long long bottom) {
  return Within(lx, left, right) && Within(ly, top, bottom);
}

bool CodeBit(uint8_t code, int p, int s, int d) {
  // The three bits form an index from 0 to 7 into the code. For 0xCC, p=0, s=1, d=0 gives index 2,
  // whose bit is set; bits 2, 3, 6 and 7 are exactly those with s=1, so that code copies the
  // source.
  return (code >> (p << 2 | s << 1 | d)) & 1;
}

// Bit by bit: each of the 24 result bits is the code's bit for that bit of
// pattern, source and destination.
uint32_t Rop(uint8_t code, uint32_t p, uint32_t s, uint32_t d) {
  uint32_t r = 0;
  for (int bit = 0; bit < 24; ++bit) {
    if (CodeBit(code, (p >> bit) & 1, (s >> bit) & 1, (d >> bit) & 1)) {
      r |= 1u << bit;
    }
  }
  return r;
}

uint32_t Blend(uint32_t paper, uint32_t ink, int coverage) {
  uint32_t out = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    const int p = (paper >> shift) & 0xFF, i = (ink >> shift) & 0xFF;
    // Nearest integer of p + (i - p) * coverage / 255 (never a half).
    const int num = (i - p) * coverage;
    // Division truncates towards zero, so a negative num is rounded by its magnitude and negated.
    // Paper 10, ink 0, coverage 100: num is -1000, the step -(2255 / 510) = -4, the result 6
    // (exactly 6.08).
    const int step =
        num >= 0 ? (2 * num + 255) / 510 : -((255 - 2 * num) / 510);
    out |= static_cast<uint32_t>(p + step) << shift;
  }
  return out;
}

// A pen's points, with the dash phase running on over the segments of one
// call.
struct Stroke {
  const Dc& dc;
  // Counts the points plotted so far, gaps and clipped points included.
  int phase = 0;

  bool Ink(int n) const {
    // 18 points on and 6 off; a dotted pen has 3 on and 3 off. Other styles count as solid, so
    // callers must turn PS_NULL away first.
    if (dc.pen.style == PS_DASH) return n % 24 < 18;
    if (dc.pen.style == PS_DOT) return n % 6 < 3;
    return true;
  }

  void Plot(long long x, long long y) {
    // The phase advances before any return or clip test, so the pattern does not shift with what
    // is visible.
    const bool ink = Ink(phase++);
    if (!ink && dc.bkMode != OPAQUE) return;
    const uint32_t v = DevicePixel(*dc.canvas, ink ? dc.pen.color : dc.bk);
    const int w = dc.pen.width;
    // A square of w by w around the point: width 3 covers x-1 to x+1, width 2 covers x-1 and x.
    const long long left = x + dc.origin.x - w / 2;
    const long long top = y + dc.origin.y - w / 2;
    for (long long qy = top; qy < top + w; ++qy) {
      for (long long qx = left; qx < left + w; ++qx) {
        if (Visible(dc, qx, qy)) {
          dc.canvas->Put(static_cast<int>(qx), static_cast<int>(qy), v);
        }
      }
    }
  }

  // Every point from a up to b, b left out: one a step along the longer
  // axis, the other axis at its exact position rounded to the nearest
  // integer, halves away from a.
  void Segment(POINT a, POINT b) {
    const long long dx = std::llabs(static_cast<long long>(b.x) - a.x);
    const long long dy = std::llabs(static_cast<long long>(b.y) - a.y);
    // Equal coordinates give -1, which does no harm because the offset on that axis is then 0.
    const int sx = b.x > a.x ? 1 : -1, sy = b.y > a.y ? 1 : -1;
    // Equal end points give n = 0 and no plot, which also keeps both divisions below from dividing
    // by zero.
    const long long n = std::max(dx, dy);
    for (long long i = 0; i < n; ++i) {
      if (dx >= dy) {
        // From (0,0) to (5,2), y runs 0, 0, 1, 1, 2 for i = 0 to 4.
        Plot(a.x + sx * i, a.y + sy * ((2 * i * dy + dx) / (2 * dx)));
      } else {
        Plot(a.x + sx * ((2 * i * dx + dy) / (2 * dy)), a.y + sy * i);
      }
    }
  }
};

}  // namespace

// changed takes its size from px, so px must stay declared before it in the struct.
Canvas::Canvas(int cxNew, int cyNew, bool monoNew)
    : cx(cxNew),
      cy(cyNew),
      mono(monoNew),
      px(static_cast<size_t>(cxNew) * cyNew, 0),
      changed(px.size(), 0) {}

void Canvas::Put(int x, int y, uint32_t value) {
  const size_t i = static_cast<size_t>(y) * cx + x;
  // The mark stays once set: a pixel changed and then changed back still counts as changed.
  if (px[i] != value) changed[i] = 1;
  px[i] = value;
}

uint32_t PixelOf(COLORREF cr) {
  // COLORREF has red in its low byte and a pixel has blue there, so 0x00332211 becomes 0x112233.
  const uint32_t r = cr & 0xFF, g = (cr >> 8) & 0xFF, b = (cr >> 16) & 0xFF;
  return r << 16 | g << 8 | b;
}

COLORREF ColorOf(uint32_t px) {
  const uint32_t r = (px >> 16) & 0xFF, g = (px >> 8) & 0xFF, b = px & 0xFF;
  return RGB(r, g, b);
}

uint32_t DevicePixel(const Canvas& c, COLORREF cr) {
  if (!c.mono) return PixelOf(cr);
  const int r = cr & 0xFF, g = (cr >> 8) & 0xFF, b = (cr >> 16) & 0xFF;
  // A weighted brightness in thousandths, white from 128 on: pure green gives 149685 and turns
  // white, pure red gives 76245 and turns black.
  return r * 299 + g * 587 + b * 114 >= 128 * 1000 ? kWhite : 0;
}

bool UsesSource(uint8_t code) {
  // Compares the pairs of code bits that differ only in s; one unequal pair means the source
  // matters.
  for (int p = 0; p < 2; ++p)
    for (int d = 0; d < 2; ++d)
      if (CodeBit(code, p, 0, d) != CodeBit(code, p, 1, d)) return true;
  return false;
}

bool UsesPattern(uint8_t code) {
  for (int s = 0; s < 2; ++s)
    for (int d = 0; d < 2; ++d)
      if (CodeBit(code, 0, s, d) != CodeBit(code, 1, s, d)) return true;
  return false;
}

void FillRect(const Dc& dc, const RECT& rc, const Brush& brush) {
  if (brush.hollow) return;
  const uint32_t v = DevicePixel(*dc.canvas, brush.color);
  EachVisible(dc, [&](int x, int y, long long lx, long long ly) {
    if (InRect(lx, ly, rc.left, rc.top, rc.right, rc.bottom))
      dc.canvas->Put(x, y, v);
  });
}

void FrameRect(const Dc& dc, const RECT& rc, const Brush& brush) {
  if (brush.hollow) return;
  const uint32_t v = DevicePixel(*dc.canvas, brush.color);
  EachVisible(dc, [&](int x, int y, long long lx, long long ly) {
    // Each comparison holds along a whole row or column of the canvas, so InRect must still cut it
    // down to the rectangle's sides.
    const bool edge = lx == rc.left || lx == rc.right - 1LL || ly == rc.top ||
                      ly == rc.bottom - 1LL;
    if (edge && InRect(lx, ly, rc.left, rc.top, rc.right, rc.bottom))
      dc.canvas->Put(x, y, v);
  });
}

void InvertRect(const Dc& dc, const RECT& rc) {
  EachVisible(dc, [&](int x, int y, long long lx, long long ly) {
    if (InRect(lx, ly, rc.left, rc.top, rc.right, rc.bottom))
      dc.canvas->Put(x, y, ~dc.canvas->Get(x, y) & kWhite);
  });
}

BOOL PatBlt(const Dc& dc, int x, int y, int w, int h, DWORD rop) {
  const uint8_t code = (rop >> 16) & 0xFF;
  if (UsesSource(code)) return FALSE;
  long long left = x, top = y, right = left + w, bottom = top + h;
  // A negative extent reaches back from the start: x = 10, w = -3 covers 7 to 9.
  if (w < 0) std::swap(left, right);
  if (h < 0) std::swap(top, bottom);
  if (UsesPattern(code) && dc.brush.hollow) return TRUE;
  const uint32_t pattern = DevicePixel(*dc.canvas, dc.brush.color);
  EachVisible(dc, [&](int px, int py, long long lx, long long ly) {
    if (InRect(lx, ly, left, top, right, bottom))
      dc.canvas->Put(px, py, Rop(code, pattern, 0, dc.canvas->Get(px, py)));
  });
  return TRUE;
}

BOOL BitBlt(const Dc& dst, int x, int y, int w, int h, const Dc& src, int xSrc,
            int ySrc, DWORD rop) {
  const uint8_t code = (rop >> 16) & 0xFF;
  // Must come before the sign test, since PatBlt accepts the negative sizes refused below.
  if (!UsesSource(code)) return PatBlt(dst, x, y, w, h, rop);
  if (w < 0 || h < 0) return FALSE;
  if (UsesPattern(code) && dst.brush.hollow) return TRUE;
  const Canvas before = *src.canvas;  // the source as it was, for overlaps
  const uint32_t pattern = DevicePixel(*dst.canvas, dst.brush.color);
  EachVisible(dst, [&](int px, int py, long long lx, long long ly) {
    if (!InRect(lx, ly, x, y, static_cast<long long>(x) + w,
                static_cast<long long>(y) + h)) {
      return;
    }
    const long long sx = xSrc + (lx - x) + src.origin.x;
    const long long sy = ySrc + (ly - y) + src.origin.y;
    // Destination pixels whose source lies off the source canvas keep their value. The source's
    // clip plays no part.
    if (!Within(sx, 0, before.cx) || !Within(sy, 0, before.cy)) return;
    uint32_t s = before.Get(static_cast<int>(sx), static_cast<int>(sy));
    if (before.mono && !dst.canvas->mono) {
      // Set bits take the destination's background colour, clear bits its text colour.
      s = PixelOf(s ? dst.bk : dst.text);
    } else if (!before.mono && dst.canvas->mono) {
      // Only pixels exactly equal to the source's background colour become white.
      s = s == PixelOf(src.bk) ? kWhite : 0;
    }
    dst.canvas->Put(px, py, Rop(code, pattern, s, dst.canvas->Get(px, py)));
  });
  return TRUE;
}

void LineTo(const Dc& dc, POINT from, POINT to) {
  if (dc.pen.style == PS_NULL) return;
  // A fresh Stroke for each call, so the dash pattern starts again at every line.
  Stroke{dc}.Segment(from, to);
}

void Rectangle(const Dc& dc, int x1, int y1, int x2, int y2) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  const bool outline = dc.pen.style != PS_NULL;
  // The outline takes the outermost pixels inside the right and bottom
  // edges; without one, the inside ends a pixel short of them.
  const int inset = outline ? 1 : 0;
  // Filled before the outline, so a wide pen's inner half lies over the brush. For 0 to 5 the
  // inside is 1 to 3 with an outline and 0 to 3 without.
  FillRect(dc, RECT{x1 + inset, y1 + inset, x2 - 1, y2 - 1}, dc.brush);
  if (!outline || x2 <= x1 || y2 <= y1) return;
  Stroke stroke{dc};
  const POINT corners[] = {
      {x1, y1}, {x2 - 1, y1}, {x2 - 1, y2 - 1}, {x1, y2 - 1}};
  // Each segment omits its end point, which the next one plots as its start; sharing one Stroke
  // carries the dashes round the corners.
  for (int i = 0; i < 4; ++i) stroke.Segment(corners[i], corners[(i + 1) % 4]);
}

DWORD SetPixel(const Dc& dc, int x, int y, COLORREF cr) {
  const long long px = static_cast<long long>(x) + dc.origin.x;
  const long long py = static_cast<long long>(y) + dc.origin.y;
  if (!Visible(dc, px, py)) return CLR_INVALID;
  const uint32_t v = DevicePixel(*dc.canvas, cr);
  dc.canvas->Put(static_cast<int>(px), static_cast<int>(py), v);
  // Gives back the colour stored, which on a monochrome canvas is black or white whatever cr was.
  return ColorOf(v);
}

DWORD GetPixel(const Dc& dc, int x, int y) {
  const long long px = static_cast<long long>(x) + dc.origin.x;
  const long long py = static_cast<long long>(y) + dc.origin.y;
  if (!Visible(dc, px, py)) return CLR_INVALID;
  return ColorOf(dc.canvas->Get(static_cast<int>(px), static_cast<int>(py)));
}

void TextOut(const Dc& dc, int x, int y, const std::string& text) {
  const wpl::gdi::GlyphFont& font = wpl::gdi::SystemFont();
  const int cx = font.Metrics().cxCell, cy = font.Metrics().cyCell;
  const long long left = static_cast<long long>(x) + dc.origin.x;
  const long long top = static_cast<long long>(y) + dc.origin.y;
  const uint32_t ink = DevicePixel(*dc.canvas, dc.text);
  const uint32_t paper = DevicePixel(*dc.canvas, dc.bk);
  const bool opaque = dc.bkMode == OPAQUE;
  EachVisible(dc, [&](int px, int py, long long, long long) {
    const long long col = px - left, row = py - top;
    // Negatives must go before the division, which truncates towards zero and would put column -1
    // in the first character.
    if (col < 0 || row < 0 || row >= cy) return;
    const long long i = col / cx;
    if (i >= static_cast<long long>(text.size())) return;
    // The unsigned cast keeps bytes above 127 from becoming negative character codes.
    const int coverage =
        font.Cell(static_cast<unsigned char>(text[i]))[row * cx + col % cx];
    const uint32_t d = dc.canvas->Get(px, py);
    if (dc.canvas->mono) {
      // Two tones: a pixel is ink from half coverage on.
      if (coverage >= 128) {
        dc.canvas->Put(px, py, ink);
      } else if (opaque) {
        dc.canvas->Put(px, py, paper);
      }
    } else if (opaque) {
      // Blends from the paper rather than the old pixel, so zero coverage still paints the
      // background.
      dc.canvas->Put(px, py, Blend(paper, ink, coverage));
    } else if (coverage) {
      dc.canvas->Put(px, py, Blend(d, ink, coverage));
    }
  });
}

int DrawText(const Dc& dc, const std::string& text, RECT& rc, WORD format) {
  const wpl::gdi::FontMetrics& m = wpl::gdi::SystemFont().Metrics();
  // A rectangle with right before left counts as zero columns.
  const int columns = std::max(0, (rc.right - rc.left) / m.cxCell);
  const auto lines = wpl::gdi::LayoutText(text, format, columns);
  const int height = static_cast<int>(lines.size()) * m.cyCell;
  // Only measures: rc is resized to the widest line and the total height, and nothing is drawn.
  if (format & DT_CALCRECT) {
    size_t widest = 0;
    for (const auto& line : lines) widest = std::max(widest, line.shown.size());
    rc.right = rc.left + static_cast<int>(widest) * m.cxCell;
    rc.bottom = rc.top + height;
    return height;
  }
  int top = rc.top;
  if (format & DT_SINGLELINE) {
    if (format & DT_VCENTER) {
      // In a box 20 high, a line of 16 starts 2 down, and the call returns 18: the distance from
      // rc.top to the text's bottom.
      top += (rc.bottom - rc.top - height) / 2;
    } else if (format & DT_BOTTOM) {
      top = rc.bottom - height;
    }
  }
  // The copy shares the canvas pointer, so only the clip is separate and dc itself stays as it
  // was.
  Dc clipped = dc;
  if (!(format & DT_NOCLIP)) {
    // rc is logical and the clip is in canvas coordinates, so the origin is added before the two
    // are intersected.
    clipped.clip = RECT{std::max(dc.clip.left, rc.left + dc.origin.x),
                        std::max(dc.clip.top, rc.top + dc.origin.y),
                        std::min(dc.clip.right, rc.right + dc.origin.x),
                        std::min(dc.clip.bottom, rc.bottom + dc.origin.y)};
  }
  const uint32_t ink = DevicePixel(*dc.canvas, dc.text);
  // Held to the cell's last row when the font has no room below its ascent.
  const int underlineRow = std::min(m.ascent + 1, m.cyCell - 1);
  int y = top;
  for (const auto& line : lines) {
    const int width = static_cast<int>(line.shown.size()) * m.cxCell;
    int x = rc.left;
    if (format & DT_CENTER) {
      x += (rc.right - rc.left - width) / 2;
    } else if (format & DT_RIGHT) {
      x = rc.right - width;
    }
    TextOut(clipped, x, y, line.shown);
    for (int col : line.underline) {
      const long long left = static_cast<long long>(x) + col * m.cxCell;
      EachVisible(clipped, [&](int px, int py, long long lx, long long ly) {
        if (ly == y + underlineRow && lx >= left && lx < left + m.cxCell)
          clipped.canvas->Put(px, py, ink);
      });
    }
    y += m.cyCell;
  }
  return top - rc.top + height;
}

std::vector<uint8_t> BitmapBits(const Canvas& c, long count) {
  // Monochrome rows are padded to whole 16-bit words: 17 pixels take 4 bytes.
  const long stride = c.mono ? (c.cx + 15) / 16 * 2 : c.cx * 4L;
  const long total = stride * c.cy;
  // A negative count gives nothing and one too large stops at the total. An empty bitmap gives no
  // bytes, so the loop never divides by a zero stride.
  std::vector<uint8_t> out(static_cast<size_t>(std::clamp(count, 0L, total)));
  for (size_t i = 0; i < out.size(); ++i) {
    const int y = static_cast<int>(i / stride);
    const long offset = static_cast<long>(i % stride);
    if (c.mono) {
      for (int bit = 0; bit < 8; ++bit) {
        const long x = offset * 8 + bit;
        // The leftmost pixel is the byte's highest bit; padding bits past the width stay 0.
        if (x < c.cx && c.Get(static_cast<int>(x), y)) out[i] |= 0x80 >> bit;
      }
    } else {
      const uint32_t px = c.Get(static_cast<int>(offset / 4), y);
      const long k = offset % 4;  // blue, green, red, unused
      out[i] = k == 3 ? 0 : static_cast<uint8_t>(px >> (8 * k));
    }
  }
  return out;
}

Canvas BitmapFromBits(int cx, int cy, bool mono, const uint8_t* bits) {
  // A bitmap without pixels is made one monochrome pixel.
  if (cx == 0 || cy == 0) return Canvas(1, 1, true);
  Canvas c(cx, cy, mono);
  // Without bits the canvas stays all zero, that is black.
  if (!bits) return c;
  const int stride = mono ? (cx + 15) / 16 * 2 : cx * 4;
  for (int y = 0; y < cy; ++y) {
    const uint8_t* row = bits + static_cast<size_t>(y) * stride;
    for (int x = 0; x < cx; ++x) {
      if (mono) {
        // Written straight to px, so a new bitmap starts with no pixel marked as changed. Pixel 10
        // is bit 5 of byte 1.
        c.px[static_cast<size_t>(y) * cx + x] =
            (row[x / 8] >> (7 - x % 8)) & 1 ? kWhite : 0;
      } else {
        const uint8_t* p = row + x * 4;
        c.px[static_cast<size_t>(y) * cx + x] = p[2] << 16 | p[1] << 8 | p[0];
      }
    }
  }
  return c;
}

}  // namespace reference

// A plain model of what each drawing call must leave on a surface, written
// pixel by pixel: every call visits every pixel of the canvas and asks
// whether the call covers it and whether the clip lets it through.  It is
// slow and obviously right, so that a faster drawing path can be held to it.
//
// Two things are not modelled from scratch: a glyph's pixels come from the
// system font's own coverage cells, and DrawText's line breaking comes from
// its layout; what is drawn from them (place, clip, colours, modes) is.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <windows.h>

namespace reference {

// Pixels as 0x00RRGGBB.  `changed` marks every pixel whose value a call
// changed, for checking that the surface reported it as damaged.
struct Canvas {
  int cx = 0;
  int cy = 0;
  bool mono = false;
  std::vector<uint32_t> px;
  std::vector<uint8_t> changed;

  Canvas() = default;
  Canvas(int cxNew, int cyNew, bool monoNew);
  uint32_t Get(int x, int y) const {
    return px[static_cast<size_t>(y) * cx + x];
  }
  void Put(int x, int y, uint32_t value);
};

struct Brush {
  COLORREF color;
  bool hollow;
};

struct Pen {
  int style;
  int width;
  COLORREF color;
};

// Everything a call reads of a device context.  The clip is in canvas
// coordinates and may reach past the canvas.
struct Dc {
  Canvas* canvas;
  POINT origin;
  RECT clip;
  COLORREF text;
  COLORREF bk;
  int bkMode;
  Brush brush;
  Pen pen;
};

uint32_t PixelOf(COLORREF cr);
COLORREF ColorOf(uint32_t px);
// The pixel a colour becomes on the canvas.
uint32_t DevicePixel(const Canvas& c, COLORREF cr);

// Whether a raster operation's result depends on the source, the pattern.
bool UsesSource(uint8_t code);
bool UsesPattern(uint8_t code);

void FillRect(const Dc& dc, const RECT& rc, const Brush& brush);
void FrameRect(const Dc& dc, const RECT& rc, const Brush& brush);
void InvertRect(const Dc& dc, const RECT& rc);
// The return values the calls must give.
BOOL PatBlt(const Dc& dc, int x, int y, int w, int h, DWORD rop);
BOOL BitBlt(const Dc& dst, int x, int y, int w, int h, const Dc& src, int xSrc,
            int ySrc, DWORD rop);
void LineTo(const Dc& dc, POINT from, POINT to);
void Rectangle(const Dc& dc, int x1, int y1, int x2, int y2);
DWORD SetPixel(const Dc& dc, int x, int y, COLORREF cr);
DWORD GetPixel(const Dc& dc, int x, int y);
void TextOut(const Dc& dc, int x, int y, const std::string& text);
// May change rc (DT_CALCRECT).
int DrawText(const Dc& dc, const std::string& text, RECT& rc, WORD format);
// What GetBitmapBits copies out of a bitmap's canvas.
std::vector<uint8_t> BitmapBits(const Canvas& c, long count);
// A bitmap's canvas made from CreateBitmap's bits (or none).
Canvas BitmapFromBits(int cx, int cy, bool mono, const uint8_t* bits);

}  // namespace reference

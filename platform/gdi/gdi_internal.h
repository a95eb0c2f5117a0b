// What the rest of the platform uses of the GDI beyond windows.h: device
// contexts on a window's surface, the system font, bitmaps' pixels and PNG
// files of a surface.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <windows.h>

#include "wpl/surface.h"

namespace wpl::gdi {

// A DC whose logical (0, 0) is `origin` on the surface, clipped to rcClip in
// surface coordinates (and always to the surface).  The surface must outlive
// the DC; it may be resized meanwhile.
HDC CreateSurfaceDC(Surface* s, POINT origin, const RECT& rcClip);
// Sets the clip rectangle of a surface DC, in surface coordinates.
void SetDCClip(HDC hdc, const RECT& rcClip);
// Frees a DC made by CreateSurfaceDC; the objects selected into it are
// released, not deleted.
void FreeSurfaceDC(HDC hdc);
// The surface a DC draws on (a memory DC's selected bitmap), or nullptr for a
// handle that is not a DC.
Surface* DCSurface(HDC hdc);

// A DC on a device without pixels: it keeps its state and answers queries as
// any DC does, and all its drawing is clipped away.  It measures what a
// caller costs without the pixels.  Freed with FreeSurfaceDC.
HDC CreateNullDC();

// The pixels of a bitmap (a monochrome bitmap holds only 0x000000 and
// 0xFFFFFF), or nullptr for a handle that is not a bitmap.
const Surface* BitmapSurface(HBITMAP hbm);

// The system font: every character is one cell of cxCell x cyCell pixels,
// its baseline `ascent` pixels below the cell's top.
struct FontMetrics {
  int cxCell;
  int cyCell;
  int ascent;
  int descent;
  int internalLeading;  // cell height above the font's em square
  int weight;           // 400 regular, 500 medium, 700 bold
};
const FontMetrics& SystemFontMetrics();

// Draws n bytes (Windows-1252) of the system font with the top left of the
// first cell at (x, y) on the surface: ink in `ink`, the rest of each cell in
// `background`, or left as it was when there is none.  Nothing outside rcClip
// (surface coordinates) changes; the drawn part is added to the damage.
void DrawGlyphs(Surface& s, int x, int y, const char* text, int n, uint32_t ink,
                std::optional<uint32_t> background, const RECT& rcClip);

// PNG files and in-memory PNG data of a surface (8-bit RGB).
bool WritePng(const Surface& s, const std::string& path);
std::vector<uint8_t> EncodePng(const Surface& s);
// Reads PNG data of any colour type into a surface; false if it is not PNG.
bool DecodePng(const std::vector<uint8_t>& data, Surface& out);
bool ReadPng(const std::string& path, Surface& out);

}  // namespace wpl::gdi

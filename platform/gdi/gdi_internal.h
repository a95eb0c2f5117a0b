// What the rest of the platform uses of the GDI beyond windows.h and
// wpl/surface_dc.h: the system font and its glyphs.
#pragma once

#include <cstdint>
#include <optional>

#include <windows.h>

#include "wpl/surface.h"
#include "wpl/surface_dc.h"

namespace wpl::gdi {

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

}  // namespace wpl::gdi

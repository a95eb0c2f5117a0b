// Text on a DC in the DC's colours and background mode.
#pragma once

#include "gdi/device_context.h"
#include "gdi/object_table.h"
#include "gdi/system_font.h"

namespace wpl::gdi {

// How text is drawn on a DC: its colours as the surface's pixels, and its
// background mode.
inline GlyphFont::Colors TextColors(const DC& dc) {
  return GlyphFont::Colors{DevicePixel(dc, dc.state.crText),
                           DevicePixel(dc, dc.state.crBk),
                           dc.state.bkMode == OPAQUE, dc.mono};
}

// Draws n bytes with the top left of the first cell at logical (x, y),
// clipped to rcClip (surface coordinates).
inline void DrawTextRun(DC& dc, int x, int y, const char* text, int n,
                        const RECT& rcClip) {
  if (RectEmpty(rcClip)) return;  // nothing of it can show
  SystemFont().Draw(*dc.surface, x + dc.origin.x, y + dc.origin.y, text, n,
                    TextColors(dc), rcClip);
}

// Underlines the cells [first, first + count) of a run drawn at logical
// (x, y), in the text colour, clipped to rcClip.
void UnderlineCells(DC& dc, int x, int y, int first, int count,
                    const RECT& rcClip);

}  // namespace wpl::gdi

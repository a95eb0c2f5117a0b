// TextOut and the measures of the system font.
#include "gdi/device_context.h"
#include "gdi/system_font.h"
#include "gdi/text_draw.h"

using namespace wpl;
using namespace wpl::gdi;

// Apart from TextOut, so that a call that draws nothing (a null DC, an empty
// clip) does not pay for saving the registers drawing needs.  The glyphs are
// cut to the surface where they are drawn.
[[gnu::noinline]] static void DrawOnSurface(DC& dc, int x, int y, LPCSTR text,
                                            int n) {
  const GlyphFont& font = SystemFont();
  const GlyphFont::Colors colors = TextColors(dc);
  x += dc.origin.x;
  y += dc.origin.y;
  if (n == 1 &&
      font.DrawCell(*dc.surface, x, y, static_cast<unsigned char>(*text),
                    colors, dc.state.rcClip)) {
    return;
  }
  font.Draw(*dc.surface, x, y, text, n, colors, dc.state.rcClip);
}

BOOL TextOut(HDC hDC, int x, int y, LPCSTR lpString, int nCount) {
  DC* dc = FindDC(hDC);
  if (!dc || nCount < 0 || (nCount > 0 && !lpString)) return FALSE;
  // A DC with an empty clip (a null DC, a window off screen) shows nothing:
  // return before the drawing call.
  if (RectEmpty(dc->state.rcClip)) return TRUE;
  DrawOnSurface(*dc, x, y, lpString, nCount);
  return TRUE;
}

DWORD GetTextExtent(HDC hDC, LPCSTR lpString, int nCount) {
  if (!FindDC(hDC) || nCount < 0 || (nCount > 0 && !lpString)) return 0;
  const FontMetrics& m = SystemFontMetrics();
  // The width is a 16-bit count, as Windows returns it.
  return MAKELONG(static_cast<long long>(nCount) * m.cxCell, m.cyCell);
}

BOOL GetTextMetrics(HDC hDC, LPTEXTMETRIC lpMetrics) {
  if (!FindDC(hDC) || !lpMetrics) return FALSE;
  const FontMetrics& m = SystemFontMetrics();
  TEXTMETRIC tm{};
  tm.tmHeight = m.cyCell;
  tm.tmAscent = m.ascent;
  tm.tmDescent = m.descent;
  tm.tmInternalLeading = m.internalLeading;
  tm.tmExternalLeading = 0;
  tm.tmAveCharWidth = m.cxCell;
  tm.tmMaxCharWidth = m.cxCell;
  tm.tmWeight = m.weight;
  tm.tmFirstChar = 0x20;
  tm.tmLastChar = 0xFF;
  tm.tmDefaultChar = 0x7F;  // drawn as the missing-glyph box
  tm.tmBreakChar = 0x20;
  tm.tmPitchAndFamily = kFixedPitchModern;
  tm.tmCharSet = 0;  // ANSI
  tm.tmDigitizedAspectX = 96;
  tm.tmDigitizedAspectY = 96;
  *lpMetrics = tm;
  return TRUE;
}

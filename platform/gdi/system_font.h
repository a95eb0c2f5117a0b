// The system font: the one font every DC draws with, chosen at first use.
#pragma once

#include <memory>
#include <ostream>
#include <string>

#include <windows.h>

#include "gdi/glyph_font.h"

namespace wpl::gdi {

// tmPitchAndFamily of a fixed-pitch font of the modern family (Windows sets
// its pitch bit only for variable pitch).
constexpr BYTE kFixedPitchModern = 0x30;

const GlyphFont& SystemFont();
const std::string& SystemFontFace();

// The choice behind SystemFont: the file named by `fontFile` (the WPL_FONT
// setting; null or empty for none), else the 8 x 16 Terminus, else the first
// usable monospace font.  An unusable setting is reported on `diag` in one
// line.  Null when no font at all can be used.
std::unique_ptr<GlyphFont> ChooseSystemFont(const char* fontFile,
                                            std::ostream& diag);

}  // namespace wpl::gdi

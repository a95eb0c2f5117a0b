/*
 * Picks one fixed-pitch font for the whole process and serves its name, measures and glyphs from
 * it. The first call to any accessor makes the choice, trying the environment setting before the
 * defaults; later calls reuse the same object. If nothing can be opened the process exits, so
 * callers get a reference and need no null check.
 */
#include "gdi/system_font.h"

#include <cstdlib>
#include <iostream>

#include "gdi/font_files.h"
#include "report/report.h"

namespace wpl::gdi {

namespace {

std::unique_ptr<GlyphFont> DefaultFont() {
  std::string why;
  for (const FontFile& f : MatchingFontFiles("Terminus:style=Medium")) {
    // The match list can hold other families, which are left to the second search.
    if (f.family != "Terminus") continue;
    auto font = GlyphFont::Open(f.path, why);
    if (font && font->Metrics().cyCell == GlyphFont::kCellHeight) return font;
  }
  // Here the first file that opens wins, whatever its cell height.
  for (const FontFile& f : MatchingFontFiles("monospace")) {
    if (auto font = GlyphFont::Open(f.path, why)) return font;
  }
  return nullptr;
}

}  // namespace

std::unique_ptr<GlyphFont> ChooseSystemFont(const char* fontFile,
                                            std::ostream& diag) {
  if (fontFile && *fontFile) {
    std::string why;
    if (auto font = GlyphFont::Open(fontFile, why)) return font;
    diag << ReportLine("WPL_FONT=" + std::string(fontFile) + ": " + why +
                       "; using the default font");
  }
  return DefaultFont();
}

const GlyphFont& SystemFont() {
  // A local static is initialised once even if several threads arrive together.
  static const std::unique_ptr<GlyphFont> font = [] {
    auto f = ChooseSystemFont(std::getenv("WPL_FONT"), std::cerr);
    // The font's file is open: nothing looks a font up again.
    EndFontLookups();
    if (!f) {
      Report("no fixed-pitch font found; install fonts-terminus-otb");
      std::exit(EXIT_FAILURE);
    }
    return f;
  }();
  return *font;
}

const std::string& SystemFontFace() { return SystemFont().Family(); }

const FontMetrics& SystemFontMetrics() { return SystemFont().Metrics(); }

void DrawGlyphs(Surface& s, int x, int y, const char* text, int n, uint32_t ink,
                std::optional<uint32_t> background, const RECT& rcClip) {
  SystemFont().Draw(s, x, y, text, n, ink, background, rcClip, false);
}

}  // namespace wpl::gdi

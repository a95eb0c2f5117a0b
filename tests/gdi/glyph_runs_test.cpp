// Runs of text against the font's own cells pixel by pixel: the drawing
// takes whole cells, runs of blank cells and cells cut by the clip on
// different paths, and every one must give the pixels of the cell.
#include <gtest/gtest.h>

#include <string>

#include "gdi/system_font.h"
#include "surface_dc.h"

using wpl::gdi::SystemFont;

namespace {

constexpr uint32_t kBefore = 0x336699;
constexpr uint32_t kInk = 0xAA0000;
constexpr uint32_t kPaper = 0x00BB00;

struct RunCase {
  const char* what;
  std::string text;
  int x;
  RECT clip;  // surface coordinates
  int bkMode;
};

void PrintTo(const RunCase& c, std::ostream* os) { *os << c.what; }

// What the surface must hold at (px, py) after the run is drawn at (x, 2).
uint32_t Expected(const RunCase& c, int px, int py) {
  const auto& m = SystemFont().Metrics();
  const bool inClip = px >= c.clip.left && px < c.clip.right &&
                      py >= c.clip.top && py < c.clip.bottom;
  const int col = px - c.x, row = py - 2;
  const int cell = col >= 0 ? col / m.cxCell : -1;
  if (!inClip || cell < 0 || cell >= static_cast<int>(c.text.size()) ||
      row < 0 || row >= m.cyCell) {
    return kBefore;
  }
  const uint8_t cov = SystemFont().Cell(static_cast<unsigned char>(
      c.text[cell]))[row * m.cxCell + col % m.cxCell];
  if (cov >= 128) return kInk;
  return c.bkMode == OPAQUE ? kPaper : kBefore;
}

class GlyphRuns : public testing::TestWithParam<RunCase> {};

TEST_P(GlyphRuns, MatchTheCellsPixelByPixel) {
  const RunCase& c = GetParam();
  SurfaceDC t(120, 24, kBefore);
  wpl::gdi::SetDCClip(t.hdc, c.clip);
  SetTextColor(t.hdc, wpl::ColorFromPixel(kInk));
  SetBkColor(t.hdc, wpl::ColorFromPixel(kPaper));
  SetBkMode(t.hdc, c.bkMode);
  ASSERT_TRUE(
      TextOut(t.hdc, c.x, 2, c.text.data(), static_cast<int>(c.text.size())));
  for (int py = 0; py < 24; ++py) {
    for (int px = 0; px < 120; ++px) {
      ASSERT_EQ(t.At(px, py), Expected(c, px, py))
          << c.what << " at " << px << "," << py;
    }
  }
}

constexpr RECT kAll{0, 0, 120, 24};

INSTANTIATE_TEST_SUITE_P(
    Runs, GlyphRuns,
    testing::Values(
        RunCase{"whole cells", "Ab#q", 5, kAll, OPAQUE},
        RunCase{"blank runs between ink", "  x   y ", 3, kAll, OPAQUE},
        RunCase{"blank runs, transparent", "  x   y ", 3, kAll, TRANSPARENT},
        RunCase{"cut at both ends", "MWMWMW", 1, RECT{4, 0, 43, 24}, OPAQUE},
        RunCase{"cut blank ends", "   M   ", 0, RECT{5, 0, 50, 24}, OPAQUE},
        RunCase{"cut rows", "gjpq", 8, RECT{0, 6, 120, 13}, OPAQUE},
        RunCase{"cut, transparent", "MWMW", 2, RECT{7, 4, 30, 24}, TRANSPARENT},
        RunCase{"starting left of the surface", "abcdef", -13, kAll, OPAQUE},
        RunCase{"running past the right edge", "0123456789abcdef", 1, kAll,
                OPAQUE},
        // One character has a path of its own when the whole cell shows.
        RunCase{"one character", "g", 9, kAll, OPAQUE},
        RunCase{"one character, transparent", "W", 9, kAll, TRANSPARENT},
        RunCase{"one blank character", " ", 9, kAll, OPAQUE},
        RunCase{"one character at the right edge", "M", 112, kAll, OPAQUE},
        RunCase{"one character a pixel past the right edge", "M", 113, kAll,
                OPAQUE},
        RunCase{"one character a pixel past the left edge", "M", -1, kAll,
                OPAQUE},
        RunCase{"one character, clip a pixel short on the left", "M", 9,
                RECT{10, 0, 120, 24}, OPAQUE},
        RunCase{"one character, clip a pixel short on the right", "M", 9,
                RECT{0, 0, 16, 24}, OPAQUE},
        RunCase{"one character, clip a pixel short at the top", "M", 9,
                RECT{0, 3, 120, 24}, OPAQUE},
        RunCase{"one character, clip a pixel short at the bottom", "g", 9,
                RECT{0, 0, 120, 17}, OPAQUE},
        RunCase{"one character, clip exactly the cell", "g", 9,
                RECT{9, 2, 17, 18}, OPAQUE}));

}  // namespace

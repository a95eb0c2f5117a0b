// TextOut, GetTextExtent and GetTextMetrics against the cells of the system
// font.
#include <gtest/gtest.h>

#include <cstring>

#include "gdi/system_font.h"
#include "surface_dc.h"

using wpl::gdi::SystemFont;

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBlack = 0x000000;

// Checks the cell of byte c drawn at surface (x, y): ink where the font
// has ink, and `paper` (or what was there) elsewhere.
void ExpectCell(const SurfaceDC& t, int x, int y, unsigned char c, uint32_t ink,
                uint32_t paper) {
  // A cell holds one coverage byte per pixel, row by row, and 128 or more counts as ink. The
  // ASSERT below ends only this helper, so the calling test carries on after a mismatch.
  const auto& m = SystemFont().Metrics();
  const uint8_t* cov = SystemFont().Cell(c);
  for (int row = 0; row < m.cyCell; ++row) {
    for (int col = 0; col < m.cxCell; ++col) {
      ASSERT_EQ(t.At(x + col, y + row),
                cov[row * m.cxCell + col] >= 128 ? ink : paper)
          << "char " << int(c) << " at " << col << "," << row;
    }
  }
}

// Counts every pixel with some coverage, a looser measure than the 128 that ExpectCell uses; it
// serves to compare glyphs, not to predict drawing.
int InkPixels(unsigned char c) {
  const auto& m = SystemFont().Metrics();
  int n = 0;
  for (int i = 0; i < m.cxCell * m.cyCell; ++i)
    n += SystemFont().Cell(c)[i] != 0;
  return n;
}

}  // namespace

TEST(TextMetrics, DefaultFontIsTheEightBySixteenTerminus) {
  // The numbers below hold for the default font only, so the test is skipped when the environment
  // selects another.
  if (std::getenv("WPL_FONT")) GTEST_SKIP() << "WPL_FONT chooses the font";
  SurfaceDC t(8, 8);
  TEXTMETRIC tm{};
  ASSERT_TRUE(GetTextMetrics(t.hdc, &tm));
  EXPECT_EQ(SystemFont().Family(), "Terminus");
  EXPECT_EQ(tm.tmHeight, 16);
  EXPECT_EQ(tm.tmAscent, 12);
  EXPECT_EQ(tm.tmDescent, 4);
  EXPECT_EQ(tm.tmAveCharWidth, 8);
  EXPECT_EQ(tm.tmMaxCharWidth, 8);
  EXPECT_EQ(tm.tmExternalLeading, 0);
  // In Win32 this bit is set for variable pitch, despite the name TMPF_FIXED_PITCH, so 0 is the
  // fixed case.
  EXPECT_EQ(tm.tmPitchAndFamily & 1, 0);  // fixed pitch
  EXPECT_EQ(GetTextExtent(t.hdc, "abcde", 5),
            static_cast<DWORD>(MAKELONG(40, 16)));
}

// The DC handle is copied out of the block and used after SurfaceDC has freed it. Every text call
// must then report failure.
TEST(TextMetrics, FailOnAStaleDC) {
  HDC hdc;
  {
    SurfaceDC t(8, 8);
    hdc = t.hdc;
  }
  TEXTMETRIC tm{};
  EXPECT_FALSE(GetTextMetrics(hdc, &tm));
  EXPECT_EQ(GetTextExtent(hdc, "a", 1), 0u);
  EXPECT_FALSE(TextOut(hdc, 0, 0, "a", 1));
}

// A new DC draws black text on white paper in opaque mode, so the whole cell is painted over the
// green fill, not just the ink.
TEST(TextOut, OpaqueByDefaultInBlackOnWhite) {
  SurfaceDC t(40, 20, 0x00FF00);
  EXPECT_EQ(GetTextColor(t.hdc), RGB(0, 0, 0));
  EXPECT_EQ(GetBkColor(t.hdc), RGB(255, 255, 255));
  EXPECT_EQ(GetBkMode(t.hdc), OPAQUE);
  ASSERT_TRUE(TextOut(t.hdc, 3, 2, "Ag", 2));
  ExpectCell(t, 3, 2, 'A', kBlack, kWhite);
  // The second cell starts one cell width further, at 3 + 8.
  ExpectCell(t, 11, 2, 'g', kBlack, kWhite);
  EXPECT_EQ(t.At(2, 2), 0x00FF00u);   // left of the text
  EXPECT_EQ(t.At(19, 2), 0x00FF00u);  // right of it
  // Two cells of 8 x 16 from 3,2 end at 19,18, and the damage is exactly that box.
  EXPECT_EQ(t.surface.TakeDamage(), (RECT{3, 2, 19, 18}));
}

TEST(TextOut, ColoursAndTransparentMode) {
  SurfaceDC t(20, 20, 0x00FF00);
  EXPECT_EQ(SetTextColor(t.hdc, RGB(255, 0, 0)), RGB(0, 0, 0));
  EXPECT_EQ(SetBkColor(t.hdc, RGB(0, 0, 255)), RGB(255, 255, 255));
  TextOut(t.hdc, 0, 0, "W", 1);
  // Surface pixels are 0xRRGGBB while RGB() puts red in the low byte, so RGB(255, 0, 0) is read
  // back as 0xFF0000.
  ExpectCell(t, 0, 0, 'W', 0xFF0000, 0x0000FF);
  EXPECT_EQ(SetBkMode(t.hdc, TRANSPARENT), OPAQUE);
  TextOut(t.hdc, 8, 0, "W", 1);
  // In transparent mode the pixels without ink keep the green fill, although a blue background
  // colour is still set.
  ExpectCell(t, 8, 0, 'W', 0xFF0000, 0x00FF00);
  // The return value is normally the previous mode, so 0 marks the refusal.
  EXPECT_EQ(SetBkMode(t.hdc, 7), 0);  // not a mode: nothing changes
  EXPECT_EQ(GetBkMode(t.hdc), TRANSPARENT);
}

TEST(TextOut, ClippedToTheDCAndPlacedAtItsOrigin) {
  SurfaceDC t(40, 40, 0x123456, POINT{10, 5});
  // The clip is in surface coordinates and is not moved by the origin. The text starts at y = 5,
  // so the part of the clip above it stays untouched.
  wpl::gdi::SetDCClip(t.hdc, RECT{12, 0, 30, 13});
  t.surface.TakeDamage();
  TextOut(t.hdc, 0, 0, "MMMM", 4);  // surface x 10..42, y 5..21
  // Nothing outside the clip changed.
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 40; ++x) {
      if (x >= 12 && x < 30 && y >= 5 && y < 13) continue;
      ASSERT_EQ(t.At(x, y), 0x123456u) << x << "," << y;
    }
  }
  // Opaque text changes every pixel it covers, ink or paper, so all 18 x 8 in the overlap of text
  // and clip must differ from the fill.
  EXPECT_EQ(t.CountNot(RECT{12, 5, 30, 13}, 0x123456), 18 * 8);
  // Damage covers what was really painted, not the full extent of the text.
  EXPECT_EQ(t.surface.TakeDamage(), (RECT{12, 5, 30, 13}));
}

// Zero characters is a success that draws nothing; a negative count is an error and must not draw
// either.
TEST(TextOut, ZeroAndNegativeCounts) {
  SurfaceDC t(20, 20, 0x00FF00);
  EXPECT_TRUE(TextOut(t.hdc, 0, 0, "A", 0));
  EXPECT_FALSE(TextOut(t.hdc, 0, 0, "A", -1));
  EXPECT_EQ(t.CountNot(t.surface.Bounds(), 0x00FF00), 0);
}

TEST(TextOut, HighBytesAreWindows1252) {
  // 0x80 is the euro sign, 0x81 has no character and shares the box of the
  // control characters; 0xE9 is e acute, not the ASCII e.
  EXPECT_GT(InkPixels(0x80), 0);
  // Cell 0x7F serves as the reference for the box, so the euro sign must differ from it.
  EXPECT_NE(std::memcmp(
                SystemFont().Cell(0x80), SystemFont().Cell(0x7F),
                SystemFont().Metrics().cxCell * SystemFont().Metrics().cyCell),
            0);
  // Bytes that Windows-1252 leaves undefined and two control characters must all have the same
  // box, byte for byte.
  for (unsigned char c : {0x81, 0x8D, 0x8F, 0x90, 0x9D, 0x01, 0x1F}) {
    EXPECT_EQ(std::memcmp(SystemFont().Cell(c), SystemFont().Cell(0x7F),
                          SystemFont().Metrics().cxCell *
                              SystemFont().Metrics().cyCell),
              0)
        << int(c);
  }
  // The accent adds ink to the letter, so a fallback to the plain e would fail here.
  EXPECT_GT(InkPixels(0xE9), InkPixels('e'));
  SurfaceDC t(16, 16);
  // Plain char may be signed, so this checks that bytes from 0x80 up still reach the right cells
  // through TextOut.
  TextOut(t.hdc, 0, 0, "\x80\xE9", 2);
  ExpectCell(t, 0, 0, 0x80, kBlack, kWhite);
  ExpectCell(t, 8, 0, 0xE9, kBlack, kWhite);
}

// A one-bit bitmap cannot hold the greys set below, so ink and paper each end up as pure black or
// white.
TEST(TextOut, MonochromeBitmapTakesBlackOrWhite) {
  HDC mem = CreateCompatibleDC(0);
  HBITMAP bm = CreateBitmap(8, 16, 1, 1, nullptr);
  // The bitmap the DC came with is kept to be put back, since bm cannot be deleted while it is
  // selected.
  HBITMAP old = SelectObject(mem, bm);
  SetTextColor(mem, RGB(20, 20, 20));   // dark: black
  SetBkColor(mem, RGB(200, 200, 200));  // light: white
  TextOut(mem, 0, 0, "x", 1);
  const wpl::Surface* s = wpl::gdi::BitmapSurface(bm);
  const uint8_t* cov = SystemFont().Cell('x');
  for (int i = 0; i < 8 * 16; ++i) {
    // The bitmap is exactly one cell in size, so pixel i and coverage byte i are the same place.
    // Even this one-bit bitmap is read as whole pixels.
    EXPECT_EQ(s->px[i], cov[i] >= 128 ? kBlack : kWhite) << i;
  }
  SelectObject(mem, old);
  DeleteDC(mem);
  DeleteObject(bm);
}

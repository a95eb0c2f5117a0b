// Bitmaps, memory DCs, PatBlt and BitBlt with monochrome <-> colour
// conversion.
#include <gtest/gtest.h>

#include <vector>

#include "surface_dc.h"

namespace {

// Exercises bitmap creation and the two block operations by drawing a few pixels and reading them
// back from the surface behind the DC. Surface pixels are written 0xRRGGBB, while the RGB macro
// puts red in the low byte, so the two forms of one colour look reversed. MemoryDC provides a
// bitmap target or source, and SurfaceDC one that draws on a surface of its own. Objects selected
// into a DC are deselected, or the DC deleted, before they are deleted.
constexpr uint32_t kWhite = 0xFFFFFF;

BITMAP Describe(HBITMAP bm) {
  BITMAP b{};
  // The structure starts zeroed, so a failed query reads as zeroes rather than as leftovers.
  GetObject(bm, sizeof b, &b);
  return b;
}

// A memory DC with a bitmap selected, both freed at the end.
struct MemoryDC {
  // Members are initialised in the order declared here, and old needs both hdc and bm, so the
  // three must keep this order.
  HDC hdc;
  HBITMAP bm;
  HGDIOBJ old;
  MemoryDC(int cx, int cy, BYTE bits, const void* data = nullptr)
      : hdc(CreateCompatibleDC(0)),
        bm(CreateBitmap(cx, cy, 1, bits, data)),
        old(SelectObject(hdc, bm)) {}
  ~MemoryDC() {
    // The original bitmap goes back first, because GDI does not delete a bitmap that is still
    // selected into a DC.
    SelectObject(hdc, old);
    DeleteDC(hdc);
    DeleteObject(bm);
  }
  uint32_t At(int x, int y) const {
    return wpl::gdi::BitmapSurface(bm)->At(x, y);
  }
};

}  // namespace

TEST(Bitmaps, MonochromeBitsRoundTrip) {
  // 10 pixels a row: two bytes, the second one's low 6 bits are padding.
  const BYTE bits[] = {0b10110000, 0b01000000, 0b11111111, 0b11000000};
  // The high bit is the leftmost pixel and a set bit is white. Row 0 reads 1011000001 over its ten
  // pixels, so pixels 0, 2 and 9 are white while 1 and 8 are black.
  HBITMAP bm = CreateBitmap(10, 2, 1, 1, bits);
  ASSERT_NE(bm, 0);
  const wpl::Surface* s = wpl::gdi::BitmapSurface(bm);
  EXPECT_EQ(s->At(0, 0), kWhite);
  EXPECT_EQ(s->At(1, 0), 0u);
  EXPECT_EQ(s->At(2, 0), kWhite);
  EXPECT_EQ(s->At(9, 0), kWhite);
  EXPECT_EQ(s->At(8, 0), 0u);
  EXPECT_EQ(s->At(9, 1), kWhite);
  BYTE out[4] = {};
  EXPECT_EQ(GetBitmapBits(bm, sizeof out, reinterpret_cast<LPSTR>(out)), 4);
  EXPECT_EQ(std::vector<BYTE>(out, out + 4), std::vector<BYTE>(bits, bits + 4));
  // A count below the bitmap's size copies just that many bytes.
  EXPECT_EQ(GetBitmapBits(bm, 1, reinterpret_cast<LPSTR>(out)), 1);
  DeleteObject(bm);
}

TEST(Bitmaps, ColourBitsRoundTrip) {
  // A pixel is stored as blue, green, red and an unused byte, so 01 02 03 reads back as 0x030201.
  const BYTE bits[] = {0x01, 0x02, 0x03, 0, 0xFF, 0x80, 0x00, 0};
  HBITMAP bm = CreateBitmap(2, 1, 1, 32, bits);
  ASSERT_NE(bm, 0);
  EXPECT_EQ(wpl::gdi::BitmapSurface(bm)->At(0, 0), 0x030201u);
  EXPECT_EQ(wpl::gdi::BitmapSurface(bm)->At(1, 0), 0x0080FFu);
  BYTE out[8] = {};
  // Asking for 100 bytes must still copy only the 8 the bitmap has; out has no room for more.
  EXPECT_EQ(GetBitmapBits(bm, 100, reinterpret_cast<LPSTR>(out)), 8);
  EXPECT_EQ(std::vector<BYTE>(out, out + 8), std::vector<BYTE>(bits, bits + 8));
  EXPECT_EQ(Describe(bm).bmBitsPixel, 32);
  EXPECT_EQ(Describe(bm).bmWidthBytes, 8);
  DeleteObject(bm);
}

TEST(Bitmaps, Formats) {
  EXPECT_EQ(CreateBitmap(4, 4, 2, 1, nullptr), 0);
  EXPECT_EQ(CreateBitmap(4, 4, 1, 8, nullptr), 0);
  EXPECT_EQ(CreateBitmap(-1, 4, 1, 1, nullptr), 0);
  // This would need 40,000,000,000 bytes, more than 32 bits can count.
  EXPECT_EQ(CreateBitmap(100000, 100000, 1, 32, nullptr), 0);
  // A zero width is not an error: it gives a monochrome bitmap one pixel wide, although 32 bits
  // per pixel were asked for.
  HBITMAP empty = CreateBitmap(0, 5, 1, 32, nullptr);
  EXPECT_EQ(Describe(empty).bmWidth, 1);
  EXPECT_EQ(Describe(empty).bmBitsPixel, 1);
  DeleteObject(empty);
}

TEST(Bitmaps, CompatibleBitmapFollowsTheDC) {
  SurfaceDC window(4, 4);
  HBITMAP colour = CreateCompatibleBitmap(window.hdc, 3, 2);
  EXPECT_EQ(Describe(colour).bmBitsPixel, 32);
  // A new memory DC holds a monochrome 1 x 1 bitmap, so its compatible
  // bitmaps are monochrome too.
  HDC mem = CreateCompatibleDC(window.hdc);
  EXPECT_EQ(wpl::gdi::DCSurface(mem)->cx, 1);
  HBITMAP mono = CreateCompatibleBitmap(mem, 3, 2);
  EXPECT_EQ(Describe(mono).bmBitsPixel, 1);
  SelectObject(mem, colour);
  HBITMAP colour2 = CreateCompatibleBitmap(mem, 3, 2);
  EXPECT_EQ(Describe(colour2).bmBitsPixel, 32);
  // The DC goes first because colour is still selected into it, and the deletions below must
  // succeed.
  DeleteDC(mem);
  for (HBITMAP bm : {colour, mono, colour2}) EXPECT_TRUE(DeleteObject(bm));
}

TEST(BitBlt, MonochromeSourceTakesTheDestinationsColours) {
  // The second byte is padding: rows of a bitmap's bits fill whole 16-bit words.
  const BYTE bits[] = {0b10000000, 0};  // white, black
  MemoryDC src(2, 1, 1, bits);
  SurfaceDC dst(2, 1, 0x123456);
  SetTextColor(dst.hdc, RGB(255, 0, 0));
  SetBkColor(dst.hdc, RGB(0, 0, 255));
  ASSERT_TRUE(BitBlt(dst.hdc, 0, 0, 2, 1, src.hdc, 0, 0, SRCCOPY));
  EXPECT_EQ(dst.At(0, 0), 0x0000FFu);  // white bit: background colour
  EXPECT_EQ(dst.At(1, 0), 0xFF0000u);  // black bit: text colour
}

TEST(BitBlt, ColourSourceToMonochromeByTheSourcesBackground) {
  SurfaceDC src(3, 1);
  SetPixel(src.hdc, 0, 0, RGB(10, 20, 30));
  SetPixel(src.hdc, 1, 0, RGB(255, 255, 255));
  SetPixel(src.hdc, 2, 0, RGB(0, 0, 0));
  // The source's background colour decides what becomes white, and only an exact match counts;
  // hence the white pixel turns black.
  SetBkColor(src.hdc, RGB(10, 20, 30));
  MemoryDC dst(3, 1, 1);
  ASSERT_TRUE(BitBlt(dst.hdc, 0, 0, 3, 1, src.hdc, 0, 0, SRCCOPY));
  EXPECT_EQ(dst.At(0, 0), kWhite);
  EXPECT_EQ(dst.At(1, 0), 0u);  // white, but not the background colour
  EXPECT_EQ(dst.At(2, 0), 0u);
}

TEST(BitBlt, RasterOperations) {
  // Source and destination bits meet in all four combinations, so the operations differ visibly: S
  // | D is 0x0FFFFF, S & D is 0x000F00 and S ^ D is 0x0FF0FF.
  constexpr uint32_t S = 0x00FF0F, D = 0x0F0FF0, P = 0x3300CC;
  struct {
    DWORD rop;
    uint32_t expected;
  } cases[] = {
      {SRCCOPY, S},
      {SRCPAINT, S | D},
      {SRCAND, S & D},
      {SRCINVERT, S ^ D},
      {DSTINVERT, ~D & kWhite},
      {PATCOPY, P},
      {PATINVERT, P ^ D},
      {BLACKNESS, 0},
      {WHITENESS, kWhite},
      {0x00BB0226 /* MERGEPAINT */, (~S | D) & kWhite},
      {0x00C000CA /* MERGECOPY */, P & S},
  };
  // Expected values that use ~ are masked with kWhite, since inverting also sets the top byte,
  // which is no part of the colour.
  for (const auto& c : cases) {
    SurfaceDC src(1, 1, S);
    SurfaceDC dst(1, 1, D);
    // P is written as a surface pixel, but a brush takes a colour with red in the low byte, so it
    // is converted first.
    HBRUSH hbr = CreateSolidBrush(wpl::ColorFromPixel(P));
    SelectObject(dst.hdc, hbr);
    ASSERT_TRUE(BitBlt(dst.hdc, 0, 0, 1, 1, src.hdc, 0, 0, c.rop));
    EXPECT_EQ(dst.At(0, 0), c.expected) << std::hex << c.rop;
    // A stock brush takes its place so that hbr is no longer selected when it is deleted.
    SelectObject(dst.hdc, GetStockObject(WHITE_BRUSH));
    DeleteObject(hbr);
  }
}

TEST(BitBlt, ClippedToSourceAndDestinationAndScrollsWithinOneSurface) {
  SurfaceDC src(2, 2, 0xAAAAAA);
  SurfaceDC dst(6, 6, 0, POINT{1, 1});
  wpl::gdi::SetDCClip(dst.hdc, RECT{0, 0, 6, 4});
  // 4 x 4 from a 2 x 2 source at logical (1, 1): surface (2, 2)..(4, 4),
  // then cut at the clip's bottom (4).
  ASSERT_TRUE(BitBlt(dst.hdc, 1, 1, 4, 4, src.hdc, 0, 0, SRCCOPY));
  // Only the 2 x 2 source pixels arrive although 4 x 4 were asked for; counting over the whole
  // surface shows that nothing else was painted.
  EXPECT_EQ(dst.Count(dst.surface.Bounds(), 0xAAAAAA), 4);
  EXPECT_EQ(dst.surface.TakeDamage(), (RECT{2, 2, 4, 4}));

  SurfaceDC s(1, 5, 0);
  for (int y = 0; y < 5; ++y) SetPixel(s.hdc, 0, y, RGB(0, 0, y));
  // Source and destination overlap. Copying row by row from the top would spread row 0 over
  // everything; the right result for rows 1 to 4 is 0, 1, 2, 3.
  BitBlt(s.hdc, 0, 1, 1, 4, s.hdc, 0, 0, SRCCOPY);  // scroll down a pixel
  for (int y = 1; y < 5; ++y) EXPECT_EQ(s.At(0, y), uint32_t(y - 1));
}

TEST(BitBlt, BadArguments) {
  SurfaceDC dst(2, 2);
  EXPECT_FALSE(BitBlt(dst.hdc, 0, 0, 1, 1, 0, 0, 0, SRCCOPY));
  // A negative width is refused here, whereas PatBlt accepts one and paints towards the left.
  EXPECT_FALSE(BitBlt(dst.hdc, 0, 0, -1, 1, dst.hdc, 0, 0, SRCCOPY));
  // An operation without a source needs none.
  EXPECT_TRUE(BitBlt(dst.hdc, 0, 0, 1, 1, 0, 0, 0, BLACKNESS));
  EXPECT_EQ(dst.At(0, 0), 0u);
}

TEST(PatBlt, PaintsTheBrushAndRefusesSourceOperations) {
  SurfaceDC t(4, 4, 0x101010);
  HBRUSH hbr = CreateSolidBrush(RGB(0, 0x80, 0));
  SelectObject(t.hdc, hbr);
  // Negative extents run back from the starting point: 3 - 2 = 1 on both axes.
  ASSERT_TRUE(PatBlt(t.hdc, 3, 3, -2, -2, PATCOPY));  // (1,1)..(3,3)
  EXPECT_EQ(t.Count(RECT{1, 1, 3, 3}, 0x008000), 4);
  // The same count over the whole surface means that no pixel outside the rectangle was painted.
  EXPECT_EQ(t.Count(t.surface.Bounds(), 0x008000), 4);
  EXPECT_FALSE(PatBlt(t.hdc, 0, 0, 1, 1, SRCCOPY));
  ASSERT_TRUE(PatBlt(t.hdc, 0, 0, 1, 1, PATINVERT));
  // The brush is XORed into the old pixel: 0x101010 ^ 0x008000 = 0x109010.
  EXPECT_EQ(t.At(0, 0), 0x109010u);
  SelectObject(t.hdc, GetStockObject(NULL_BRUSH));
  ASSERT_TRUE(PatBlt(t.hdc, 0, 0, 4, 4, PATCOPY));  // a hollow brush: nothing
  EXPECT_EQ(t.At(0, 0), 0x109010u);
  SelectObject(t.hdc, GetStockObject(WHITE_BRUSH));
  DeleteObject(hbr);
}

TEST(PatBlt, OnMonochromeColoursBecomeBlackOrWhite) {
  MemoryDC m(2, 1, 1);
  // One bit per pixel cannot hold this colour, so the light brush must paint plain white and the
  // dark grey one below plain black.
  HBRUSH light = CreateSolidBrush(RGB(200, 180, 160));
  HGDIOBJ old = SelectObject(m.hdc, light);
  PatBlt(m.hdc, 0, 0, 1, 1, PATCOPY);
  EXPECT_EQ(m.At(0, 0), kWhite);
  SelectObject(m.hdc, GetStockObject(DKGRAY_BRUSH));
  PatBlt(m.hdc, 1, 0, 1, 1, PATCOPY);
  EXPECT_EQ(m.At(1, 0), 0u);
  SelectObject(m.hdc, old);
  DeleteObject(light);
}

// Lines, rectangles, pixels and the USER rectangle painters.
#include <gtest/gtest.h>

#include "surface_dc.h"

namespace {
constexpr uint32_t kWhite = 0xFFFFFF;
}

// LineTo draws from the current position and then moves it to the end point, leaving that pixel
// out so that joined lines do not draw it twice.
TEST(Lines, FromTheCurrentPositionUpToTheEndPoint) {
  SurfaceDC t(10, 10);
  EXPECT_EQ(MoveTo(t.hdc, 1, 2), static_cast<DWORD>(MAKELONG(0, 0)));
  ASSERT_TRUE(LineTo(t.hdc, 6, 2));
  // Columns 1 to 5 of row 2 are black.
  EXPECT_EQ(t.Count(RECT{1, 2, 6, 3}, 0), 5);
  EXPECT_EQ(t.At(6, 2), kWhite);  // the end point is not drawn
  // MoveTo returns the position it replaces, here the end of the line just drawn.
  EXPECT_EQ(MoveTo(t.hdc, 0, 0), static_cast<DWORD>(MAKELONG(6, 2)));
  LineTo(t.hdc, 4, 4);  // a diagonal
  for (int i = 0; i < 4; ++i) EXPECT_EQ(t.At(i, i), 0u) << i;
  EXPECT_EQ(t.At(4, 4), kWhite);
  // The union of both lines: the first reaches column 5, the diagonal starts at 0,0 and reaches
  // row 3, and the right and bottom edges are exclusive.
  EXPECT_EQ(t.surface.TakeDamage(), (RECT{0, 0, 6, 4}));
}

TEST(Lines, PenStylesAndWidths) {
  SurfaceDC t(40, 10);
  HPEN dot = CreatePen(PS_DOT, 1, RGB(0, 0, 0));
  HGDIOBJ old = SelectObject(t.hdc, dot);
  SetBkMode(t.hdc, TRANSPARENT);
  MoveTo(t.hdc, 0, 0);
  LineTo(t.hdc, 12, 0);  // 3 on, 3 off
  // The pattern repeats every 6 pixels: 0 to 2 are black, while 3 to 5 keep what was there in
  // transparent mode.
  for (int x = 0; x < 12; ++x) EXPECT_EQ(t.At(x, 0), x % 6 < 3 ? 0 : kWhite);
  SetBkMode(t.hdc, OPAQUE);
  SetBkColor(t.hdc, RGB(0, 0, 255));
  MoveTo(t.hdc, 0, 1);
  LineTo(t.hdc, 6, 1);  // gaps in the background colour
  // Pixel 4 lies in the gap of 3 to 5.
  EXPECT_EQ(t.At(4, 1), 0x0000FFu);

  HPEN wide = CreatePen(PS_SOLID, 3, RGB(255, 0, 0));
  SelectObject(t.hdc, wide);
  MoveTo(t.hdc, 10, 5);
  LineTo(t.hdc, 20, 5);
  // The centres run from x = 10 to 19, so the squares cover columns 9 to 20: 12 columns of 3 rows.
  EXPECT_EQ(t.Count(RECT{9, 4, 21, 7}, 0xFF0000),
            36);  // 3 x 3 squares along it
  SelectObject(t.hdc, GetStockObject(NULL_PEN));
  MoveTo(t.hdc, 0, 9);
  LineTo(t.hdc, 39, 9);
  EXPECT_EQ(t.CountNot(RECT{0, 9, 40, 10}, kWhite), 0);
  SelectObject(t.hdc, old);
  DeleteObject(dot);
  DeleteObject(wide);
}

TEST(Rectangles, OutlineWithThePenInsideFilledWithTheBrush) {
  SurfaceDC t(10, 10, 0x00FF00);
  SelectObject(t.hdc, GetStockObject(GRAY_BRUSH));
  // Put in order the corners are 1,2 and 6,7, with right and bottom exclusive. That is 5 x 5 = 25
  // pixels, 16 for the outline and 9 inside.
  ASSERT_TRUE(Rectangle(t.hdc, 6, 7, 1, 2));          // corners in any order
  EXPECT_EQ(t.Count(RECT{1, 2, 6, 7}, 0), 16);        // the outline
  EXPECT_EQ(t.Count(RECT{2, 3, 5, 6}, 0x808080), 9);  // the inside
  EXPECT_EQ(t.CountNot(RECT{0, 0, 10, 2}, 0x00FF00), 0);
  EXPECT_EQ(t.At(6, 2), 0x00FF00u);

  SelectObject(t.hdc, GetStockObject(NULL_PEN));
  SelectObject(t.hdc, GetStockObject(BLACK_BRUSH));
  Rectangle(t.hdc, 0, 8, 4, 10);  // no outline: one pixel smaller each way
  // The box is 4 x 2; without a pen its last column and last row stay unpainted, which leaves 3 x
  // 1.
  EXPECT_EQ(t.Count(RECT{0, 8, 4, 10}, 0), 3);
}

TEST(Pixels, SetAndGetWithinTheClip) {
  // Drawing coordinates are moved by the origin, but the clip is given in surface coordinates, so
  // 0,0 is surface pixel 1,1, the first one inside the clip.
  SurfaceDC t(4, 4, 0, POINT{1, 1});
  wpl::gdi::SetDCClip(t.hdc, RECT{1, 1, 3, 3});
  EXPECT_EQ(SetPixel(t.hdc, 0, 0, RGB(1, 2, 3)), RGB(1, 2, 3));
  EXPECT_EQ(t.At(1, 1), 0x010203u);
  EXPECT_EQ(GetPixel(t.hdc, 0, 0), RGB(1, 2, 3));
  // This is surface pixel 3,3: it exists, but the clip ends before it.
  EXPECT_EQ(SetPixel(t.hdc, 2, 2, RGB(1, 2, 3)), CLR_INVALID);
  EXPECT_EQ(GetPixel(t.hdc, -1, 0), CLR_INVALID);
}

TEST(UserPainting, FillFrameAndInvert) {
  SurfaceDC t(8, 8, 0x00FF00);
  const RECT rc{1, 1, 6, 5};
  EXPECT_EQ(FillRect(t.hdc, &rc, GetStockObject(BLACK_BRUSH)), 1);
  // 5 columns by 4 rows.
  EXPECT_EQ(t.Count(t.surface.Bounds(), 0), 20);
  EXPECT_EQ(FillRect(t.hdc, &rc, 0), 0);
  EXPECT_EQ(FrameRect(t.hdc, &rc, GetStockObject(WHITE_BRUSH)), 1);
  // The frame is one pixel wide and lies inside rc: 20 pixels less the 3 x 2 in the middle.
  EXPECT_EQ(t.Count(t.surface.Bounds(), kWhite), 14);
  EXPECT_EQ(t.Count(RECT{2, 2, 5, 4}, 0), 6);
  // Inverting turns the black inside white and the white frame black, and leaves pixels outside rc
  // alone.
  InvertRect(t.hdc, &rc);
  EXPECT_EQ(t.Count(RECT{2, 2, 5, 4}, kWhite), 6);
  EXPECT_EQ(t.At(1, 1), 0u);
  EXPECT_EQ(t.At(0, 0), 0x00FF00u);
  // The selected brush plays no part.
  SelectObject(t.hdc, GetStockObject(NULL_BRUSH));
  // The brush passed in is what paints; the null brush selected in the DC would have left nothing.
  FillRect(t.hdc, &rc, GetStockObject(GRAY_BRUSH));
  EXPECT_EQ(t.At(1, 1), 0x808080u);
  SelectObject(t.hdc, GetStockObject(WHITE_BRUSH));
}

/*
 * Tests the pixel buffer that DCs draw on, mainly through its own methods: colour conversion,
 * resizing, filling and blitting. Writes are clipped to the surface and add to one damage
 * rectangle, which TakeDamage returns and empties. Tests that check damage therefore take it once
 * beforehand, so that only the calls under test count.
 */
#include "wpl/surface.h"

#include <gtest/gtest.h>

#include "surface_dc.h"

using wpl::Surface;

TEST(Surface, ColorAndPixelOrderAreMirrored) {
  EXPECT_EQ(wpl::PixelFromColor(RGB(0x12, 0x34, 0x56)), 0x123456u);
  EXPECT_EQ(wpl::ColorFromPixel(0x123456), RGB(0x12, 0x34, 0x56));
}

TEST(Surface, ResizeKeepsWhatStaysInsideAndDamagesAll) {
  Surface s(4, 3, 0x111111);
  // Pixels lie row by row, so this is 2,1 at a width of 4. At a width of 6 the same point has
  // another index, and Resize has to move it.
  s.px[1 * 4 + 2] = 0xABCDEF;
  s.TakeDamage();
  s.Resize(6, 2, 0x222222);
  EXPECT_EQ(s.At(2, 1), 0xABCDEFu);
  EXPECT_EQ(s.At(0, 0), 0x111111u);
  EXPECT_EQ(s.At(5, 1), 0x222222u);
  EXPECT_EQ(s.TakeDamage(), (RECT{0, 0, 6, 2}));
}

TEST(Surface, FillIsClippedAndDamageIsTheUnionUntilTaken) {
  Surface s(10, 10, 0);
  s.TakeDamage();
  s.Fill(RECT{-5, -5, 2, 3}, 0xFF);
  s.Fill(RECT{8, 7, 20, 20}, 0xFF);
  EXPECT_EQ(s.At(1, 2), 0xFFu);
  EXPECT_EQ(s.At(2, 2), 0u);
  EXPECT_EQ(s.At(9, 9), 0xFFu);
  // The two clipped corners, 0,0 to 2,3 and 8,7 to 10,10, span the whole surface, although few
  // pixels changed.
  EXPECT_EQ(s.TakeDamage(), (RECT{0, 0, 10, 10}));
  EXPECT_EQ(s.TakeDamage(), (RECT{0, 0, 0, 0}));
  s.Fill(RECT{20, 20, 30, 30}, 0xFF);  // wholly outside: no damage
  EXPECT_EQ(s.TakeDamage(), (RECT{0, 0, 0, 0}));
}

TEST(Surface, BlitWithinOneSurfaceHandlesOverlapBothWays) {
  for (int dy : {1, -1}) {
    Surface s(1, 5, 0);
    for (int y = 0; y < 5; ++y) s.px[y] = y;
    // Rows 1 to 3 move one row down or up. Copying in the wrong order would overwrite rows not yet
    // read: moving down has to start at the bottom.
    s.Blit(0, 1 + dy, s, RECT{0, 1, 1, 4});
    for (int i = 0; i < 3; ++i) EXPECT_EQ(s.At(0, 1 + dy + i), 1u + i) << dy;
  }
}

TEST(Surface, BlitClipsSourceAndDestination) {
  Surface src(4, 4, 0xAA);
  Surface dst(4, 4, 0);
  dst.TakeDamage();
  // Dropping source columns -2 and -1 shifts the start from x = -1 to 1. The four columns left
  // would cover 1 to 4, and the surface ends at 3; likewise only rows 2 and 3 fit.
  dst.Blit(-1, 2, src, RECT{-2, 0, 4, 4});  // 2 columns cut from the source
  EXPECT_EQ(dst.At(0, 2), 0u);
  EXPECT_EQ(dst.At(1, 2), 0xAAu);
  EXPECT_EQ(dst.At(3, 3), 0xAAu);
  EXPECT_EQ(dst.At(1, 1), 0u);
  EXPECT_EQ(dst.TakeDamage(), (RECT{1, 2, 4, 4}));
}

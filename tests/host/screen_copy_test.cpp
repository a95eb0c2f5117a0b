// The copy of the screen a scaled host window keeps: made only while
// scaled, and every band presented lands where it belongs.
#include "screen/screen_copy.h"

#include <gtest/gtest.h>

namespace {

TEST(ScreenCopy, KeptOnlyWhileScaledAndMadeBlack) {
  wpl::ScreenCopy copy;
  EXPECT_FALSE(copy.Follow(false, 40, 30));
  EXPECT_FALSE(copy.Kept());
  EXPECT_TRUE(copy.Follow(true, 40, 30)) << "made: present it all again";
  ASSERT_TRUE(copy.Kept());
  EXPECT_EQ(copy.Screen().cx, 40);
  EXPECT_EQ(copy.Screen().cy, 30);
  EXPECT_EQ(copy.Screen().At(39, 29), 0u);
  const wpl::Surface white(40, 30, 0xFFFFFF);
  copy.Take(white, RECT{0, 0, 40, 30});
  EXPECT_FALSE(copy.Follow(true, 40, 30)) << "another scale keeps the copy";
  EXPECT_EQ(copy.Screen().At(5, 5), 0xFFFFFFu);
  EXPECT_FALSE(copy.Follow(false, 40, 30));
  EXPECT_FALSE(copy.Kept());
  EXPECT_TRUE(copy.Screen().px.empty()) << "its memory is given back";
}

// Bands come in a surface wider and taller than their rectangle, its
// (0, 0) at the rectangle's top left; one may reach past the screen.
TEST(ScreenCopy, EachBandLandsInItsPlace) {
  struct Case {
    const char* name;
    RECT rc;
  } const cases[] = {
      {"top left", {0, 0, 7, 3}},
      {"inside", {11, 9, 30, 17}},
      {"bottom right", {33, 25, 40, 30}},
      {"past the screen", {36, 27, 44, 34}},
  };
  wpl::Surface band(50, 10, 0);
  for (int y = 0; y < band.cy; ++y) {
    for (int x = 0; x < band.cx; ++x)
      band.Row(y)[x] = static_cast<uint32_t>(y << 8 | x) + 1;
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    wpl::ScreenCopy copy;
    copy.Follow(true, 40, 30);
    copy.Take(band, c.rc);
    for (int y = 0; y < 30; ++y) {
      for (int x = 0; x < 40; ++x) {
        const bool inside = x >= c.rc.left && x < c.rc.right && y >= c.rc.top &&
                            y < c.rc.bottom;
        const uint32_t want = inside ? band.At(x - c.rc.left, y - c.rc.top) : 0;
        ASSERT_EQ(copy.Screen().At(x, y), want) << x << "," << y;
      }
    }
  }
}

}  // namespace

// The scaler that fits the screen into the host window, pixel by pixel:
// whole multiples repeat pixels exactly, a smaller picture is the area
// average of the screen, and a change redraws every picture pixel it
// reaches.
#include "screen/picture_scaler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "area_average.h"

namespace {

using wpl::PictureScaler;
using wpl::Surface;
using zovtest::AreaAverage;
using zovtest::Channel;

Surface Scaled(const Surface& source, int cx, int cy) {
  PictureScaler scaler(source.cx, source.cy, cx, cy);
  Surface picture(cx, cy, 0);
  scaler.Draw(source, RECT{0, 0, cx, cy}, [&](int y, const uint32_t* px) {
    std::copy(px, px + cx, picture.Row(y));
  });
  return picture;
}

Surface Noise(int cx, int cy, unsigned seed) {
  std::mt19937 random(seed);
  Surface s(cx, cy, 0);
  for (uint32_t& px : s.px) px = random() & 0xFFFFFF;
  return s;
}

struct Size {
  int cxSource, cySource, cx, cy;
};

void PrintTo(const Size& s, std::ostream* os) {
  *os << s.cxSource << "x" << s.cySource << " to " << s.cx << "x" << s.cy;
}

class Scaling : public testing::TestWithParam<Size> {};

// Every picture pixel is within rounding of the exact average; at 1:1 and
// whole multiples, that is the screen pixel itself.
TEST_P(Scaling, EveryPixelIsTheAverageOfTheAreaItCovers) {
  const Size& s = GetParam();
  Surface source = Noise(s.cxSource, s.cySource, 7);
  Surface picture = Scaled(source, s.cx, s.cy);
  const bool fWhole = s.cx % s.cxSource == 0 && s.cy % s.cySource == 0;
  int worst = 0;
  for (int y = 0; y < s.cy; ++y) {
    for (int x = 0; x < s.cx; ++x) {
      if (fWhole) {
        ASSERT_EQ(picture.At(x, y),
                  source.At(x * s.cxSource / s.cx, y * s.cySource / s.cy))
            << x << "," << y;
        continue;
      }
      for (int c = 0; c < 3; ++c) {
        double exact = AreaAverage(source, s.cx, s.cy, x, y, c);
        int off = static_cast<int>(
            std::lround(std::fabs(Channel(picture.At(x, y), c) - exact)));
        worst = std::max(worst, off);
      }
    }
  }
  EXPECT_LE(worst, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, Scaling,
    testing::Values(Size{64, 48, 64, 48},   // 1:1
                    Size{64, 48, 128, 96},  // doubled
                    Size{40, 30, 120, 90},  // tripled
                    Size{64, 48, 58, 44},   // the 1200 x 700 window's ratio
                    Size{64, 48, 32, 24},   // halved
                    Size{64, 48, 21, 17},   // odd ratios on each side
                    Size{8, 8, 7, 8}));     // one column less

// Nearest-pixel shrinking drops whole columns; averaging keeps each one's
// ink, only spread.
TEST(PictureScaler, AOnePixelLineNeverVanishes) {
  for (int column = 0; column < 8; ++column) {
    SCOPED_TRACE(column);
    Surface source(8, 4, 0xFFFFFF);
    source.Fill(RECT{column, 0, column + 1, 4}, 0x000000);
    Surface picture = Scaled(source, 7, 4);
    double ink = 0;
    for (int x = 0; x < 7; ++x) ink += 255 - Channel(picture.At(x, 0), 1);
    // One column's ink, 255, in a picture whose columns are 8/7 as wide.
    EXPECT_NEAR(ink * 8 / 7, 255, 2);
    EXPECT_EQ(picture.At(0, 1), picture.At(0, 3));
  }
}

// Redrawing a changed rectangle must reach every picture pixel whose value
// depends on it.
TEST(PictureScaler, AChangeRedrawsEveryPixelItReaches) {
  for (Size s : {Size{10, 6, 7, 4}, Size{10, 6, 20, 12}, Size{9, 9, 4, 5}}) {
    Surface source(s.cxSource, s.cySource, 0xFFFFFF);
    Surface before = Scaled(source, s.cx, s.cy);
    for (int j = 0; j < s.cySource; ++j) {
      for (int i = 0; i < s.cxSource; ++i) {
        Surface changed = source;
        changed.Fill(RECT{i, j, i + 1, j + 1}, 0x000000);
        Surface after = Scaled(changed, s.cx, s.cy);
        PictureScaler scaler(s.cxSource, s.cySource, s.cx, s.cy);
        RECT rc = scaler.PictureRect(RECT{i, j, i + 1, j + 1});
        for (int y = 0; y < s.cy; ++y) {
          for (int x = 0; x < s.cx; ++x) {
            POINT pt{x, y};
            if (after.At(x, y) != before.At(x, y)) {
              EXPECT_TRUE(PtInRect(&rc, pt))
                  << "pixel " << i << "," << j << " reaches " << x << "," << y;
            }
          }
        }
      }
    }
  }
}

}  // namespace

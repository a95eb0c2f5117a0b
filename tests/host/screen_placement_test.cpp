/*
 * Checks the arithmetic that fits the screen into a host window and that picks the window's
 * starting size. Both tests run tables of sizes through plain functions, so no window is opened.
 */
#include <gtest/gtest.h>

#include <optional>

#include "screen/host_window.h"

namespace {

// The first row is the input, the second the expected place and size of the picture inside the
// window.
struct PlacementCase {
  int cxScreen, cyScreen, cxWindow, cyWindow;
  int x, y, cx, cy;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// PlacementCase.
void PrintTo(const PlacementCase& c, std::ostream* os) {
  *os << c.cxScreen << "x" << c.cyScreen << " in " << c.cxWindow << "x"
      << c.cyWindow;
}

class ScreenPlacement : public testing::TestWithParam<PlacementCase> {};

TEST_P(ScreenPlacement, FitsAndCentres) {
  const PlacementCase& c = GetParam();
  wpl::ScreenPlacement p =
      wpl::PlaceScreen(c.cxScreen, c.cyScreen, c.cxWindow, c.cyWindow);
  EXPECT_EQ(p.x, c.x);
  EXPECT_EQ(p.y, c.y);
  EXPECT_EQ(p.cx, c.cx);
  EXPECT_EQ(p.cy, c.cy);
}

// The scale is the smaller of the two whole quotients, and the space left over is halved. For 320
// x 200 in 1000 x 1000 the quotients are 3 and 5, so the picture is 960 x 600 at (20, 200).
INSTANTIATE_TEST_SUITE_P(
    Cases, ScreenPlacement,
    testing::Values(
        // Exactly the screen, and room for a border but not a double size.
        PlacementCase{1024, 768, 1024, 768, 0, 0, 1024, 768},
        PlacementCase{1024, 768, 1280, 1024, 128, 128, 1024, 768},
        // Whole multiples, limited by the tighter side.
        PlacementCase{640, 480, 1280, 960, 0, 0, 1280, 960},
        PlacementCase{640, 480, 2000, 1000, 360, 20, 1280, 960},
        PlacementCase{320, 200, 1000, 1000, 20, 200, 960, 600},
        // Smaller than the screen: the same proportions, as large as it fits.
        PlacementCase{1600, 1200, 1280, 1024, 0, 32, 1280, 960},
        PlacementCase{1024, 768, 800, 2000, 0, 700, 800, 600},
        PlacementCase{1024, 768, 2000, 384, 744, 0, 512, 384},
        // A window squeezed to nothing still gets a pixel.
        PlacementCase{1024, 768, 0, 0, 0, 0, 1, 1}));

// A scale of 0 leaves the choice to HostWindowSize; usable is empty when the display's size is
// unknown.
struct StartCase {
  const char* what;
  int cxScreen, cyScreen, scale;
  std::optional<wpl::HostSize> usable;
  int cx, cy;
};

TEST(HostWindow, StartsAtAWholeScaleTheDisplayHolds) {
  // On 3840 x 2112 a 1024 x 768 screen fits three times across but twice down, so it starts
  // doubled. A scale asked for is kept even where it outgrows the display, as 3072 x 2304 does on
  // 1920 x 1050.
  const StartCase cases[] = {
      {"a 4K display", 1024, 768, 0, wpl::HostSize{3840, 2112}, 2048, 1536},
      {"full HD", 1024, 768, 0, wpl::HostSize{1920, 1050}, 1024, 768},
      {"a small screen on 4K", 640, 480, 0, wpl::HostSize{3840, 2112}, 2560,
       1920},
      {"a laptop smaller than the screen", 1024, 768, 0,
       wpl::HostSize{1366, 740}, 925, 694},
      {"a scale asked for", 1024, 768, 3, wpl::HostSize{1920, 1050}, 3072,
       2304},
      {"1:1 asked for on 4K", 1024, 768, 1, wpl::HostSize{3840, 2112}, 1024,
       768},
      {"no display size known", 800, 600, 0, std::nullopt, 800, 600},
  };
  for (const StartCase& c : cases) {
    wpl::HostSize size =
        wpl::HostWindowSize(c.cxScreen, c.cyScreen, c.scale, c.usable);
    EXPECT_EQ(size.cx, c.cx) << c.what;
    EXPECT_EQ(size.cy, c.cy) << c.what;
  }
}

}  // namespace

/*
 * Checks the arithmetic that turns dialog units into pixels and keeps a window on the screen. The
 * functions are plain calculations on numbers and rectangles, so tables of inputs and expected
 * results are enough and no window is created.
 */
#include "user/dialogs/dialog_units.h"

#include <gtest/gtest.h>

namespace {

using wpl::dlg::BaseUnits;

void ExpectRect(const RECT& rc, RECT want, const char* what) {
  EXPECT_EQ(rc.left, want.left) << what;
  EXPECT_EQ(rc.top, want.top) << what;
  EXPECT_EQ(rc.right, want.right) << what;
  EXPECT_EQ(rc.bottom, want.bottom) << what;
}

TEST(DialogUnits, BaseUnitsRoundTheAverageLetterWidth) {
  struct Case {
    // Total width of the 52 upper and lower case letters, the font height, and the base units
    // expected from them. For example 300 / 52 is 5.77 and gives 6.
    int cxAlphabet, tmHeight, x, y;
  } cases[] = {
      {52 * 8, 16, 8, 16},                    // the 8 x 16 system font
      {52 * 7, 13, 7, 13}, {300, 12, 6, 12},  // 5.77 rounds up
      {290, 12, 6, 12},                       // 5.58 rounds up
      {280, 12, 5, 12},                       // 5.38 rounds down
  };
  for (const Case& c : cases) {
    BaseUnits u = wpl::dlg::BaseUnitsFromFont(c.cxAlphabet, c.tmHeight);
    EXPECT_EQ(u.x, c.x) << c.cxAlphabet;
    EXPECT_EQ(u.y, c.y) << c.cxAlphabet;
  }
}

TEST(DialogUnits, MapDialogRectConvertsEachCoordinate) {
  // Horizontal values are multiplied by the base width and divided by 4, vertical ones by the base
  // height and divided by 8. With 7 x 13, 10 becomes 17.5 and is cut to 17, and 27 becomes 43.875
  // and is cut to 43.
  ExpectRect(wpl::dlg::MapDialogUnits({10, 27, 113, 116}, {8, 16}),
             {20, 54, 226, 232}, "8 x 16");
  ExpectRect(wpl::dlg::MapDialogUnits({10, 27, 113, 116}, {7, 13}),
             {17, 43, 197, 188}, "7 x 13 truncates");
}

TEST(DialogUnits, ItemSizeDoesNotDependOnPosition) {
  // One unit wide at x 3 is one pixel (7/4) wherever it starts, where the
  // right edge mapped on its own would make it two.
  ExpectRect(wpl::dlg::DialogItemRect(3, 5, 1, 8, {7, 13}), {5, 8, 6, 21},
             "item");
  ExpectRect(wpl::dlg::MapDialogUnits({3, 5, 4, 13}, {7, 13}), {5, 8, 7, 21},
             "rect");
}

// The rectangle is moved but never resized: 950 to 1050 shifts left by 26 to end at 1024. One that
// is too large starts at 0 and sticks out on the far side, so its top left stays visible.
TEST(DialogUnits, KeepOnScreen) {
  struct Case {
    const char* what;
    RECT in, out;
  } cases[] = {
      {"inside", {10, 10, 110, 60}, {10, 10, 110, 60}},
      {"off the right", {950, 10, 1050, 60}, {924, 10, 1024, 60}},
      {"off the bottom", {10, 740, 110, 790}, {10, 718, 110, 768}},
      {"off the top left", {-20, -5, 80, 45}, {0, 0, 100, 50}},
      {"wider than the screen", {100, 0, 1200, 50}, {0, 0, 1100, 50}},
      {"taller than the screen", {0, 10, 50, 800}, {0, 0, 50, 790}},
  };
  for (const Case& c : cases) {
    ExpectRect(wpl::dlg::KeepOnScreen(c.in, 1024, 768), c.out, c.what);
  }
}

}  // namespace

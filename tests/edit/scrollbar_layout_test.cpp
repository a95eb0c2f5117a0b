// Scroll bar arithmetic: parts, thumb placement and dragging.
#include "user/controls/scrollbar_layout.h"

#include <gtest/gtest.h>

namespace wpl::scrollbar {
namespace {

// A vertical bar 16 wide and 116 long at (100, 10): arrows of 16, a thumb of
// 16, so the thumb's edge travels 116 - 48 = 68 pixels.
Layout Vertical(int min, int max, int pos) {
  // Right and bottom are exclusive, so the bar covers y 10 to 125. ThumbOffset counts from the
  // bar's top, so it runs from 16, just past the first arrow, to 84.
  return Layout(RECT{100, 10, 116, 126}, true, 16, 16, Range{min, max, pos});
}

TEST(ScrollBarLayout, ThumbFollowsThePosition) {
  const struct {
    int min, max, pos, offset;
  } cases[] = {
      {0, 68, 0, 16},   {0, 68, 68, 84}, {0, 68, 34, 50},
      {0, 136, 1, 17},  // half a pixel rounds up
      {0, 68, 99, 84},  // clamped to the range
      {-10, 10, 0, 50}, {0, 1, 1, 84},   {0, 30000, 15000, 50},
  };
  for (const auto& c : cases) {
    // The offset is 16 plus the position's share of the 68 pixels: for 0 in -10..10 that is 16 +
    // 10 * 68 / 20 = 50.
    Layout l = Vertical(c.min, c.max, c.pos);
    EXPECT_EQ(l.ThumbOffset(), c.offset)
        << c.min << ".." << c.max << " @" << c.pos;
    // While every position has a pixel of its own, the thumb maps back.
    if (c.max - c.min <= 68) {
      // With 136 steps this would fail: position 1 is drawn at 17, which maps back to 2. The
      // expected value is clamped because 99 in 0..68 comes back as 68.
      EXPECT_EQ(l.PosAtThumbOffset(l.ThumbOffset()),
                std::clamp(c.pos, c.min, c.max));
    }
  }
}

TEST(ScrollBarLayout, DraggedThumbGivesAPositionWithinTheRange) {
  Layout l = Vertical(0, 200, 0);
  // Offset 17 is one pixel of travel, 200 / 68 = 2.94, which rounds to 3. Offsets beyond either
  // end give the end positions.
  const struct {
    int offset, pos;
  } cases[] = {{16, 0}, {84, 200}, {50, 100}, {-30, 0}, {500, 200}, {17, 3}};
  for (const auto& c : cases)
    EXPECT_EQ(l.PosAtThumbOffset(c.offset), c.pos) << c.offset;
}

TEST(ScrollBarLayout, HitTestFindsEachPart) {
  Layout l = Vertical(0, 68, 34);  // thumb at 50..66 from the top
  const struct {
    int y;
    Part part;
  } cases[] = {
      {10, Part::LineUp},    {25, Part::LineUp},    {26, Part::PageUp},
      {59, Part::PageUp},    {60, Part::Thumb},     {75, Part::Thumb},
      {76, Part::PageDown},  {109, Part::PageDown}, {110, Part::LineDown},
      {125, Part::LineDown}, {126, Part::None},     {9, Part::None},
  };
  // HitTest takes points in the bar's own coordinates, so the thumb at offset 50 starts at y 60.
  for (const auto& c : cases)
    EXPECT_EQ(l.HitTest(POINT{108, c.y}), c.part) << "y " << c.y;
  EXPECT_EQ(l.HitTest(POINT{99, 60}), Part::None);
}

TEST(ScrollBarLayout, HorizontalBarRunsAlongX) {
  Layout l(RECT{0, 200, 100, 216}, false, 16, 16, Range{0, 4, 4});
  // Travel is 100 - 48 = 52 pixels, so the last position puts the thumb at 16 + 52.
  EXPECT_EQ(l.ThumbOffset(), 68);
  RECT rc = l.PartRect(Part::Thumb);
  EXPECT_EQ(rc.left, 68);
  EXPECT_EQ(rc.right, 84);
  EXPECT_EQ(rc.top, 200);
  EXPECT_EQ(l.HitTest(POINT{90, 205}), Part::LineDown);
  EXPECT_EQ(l.HitTest(POINT{30, 205}), Part::PageUp);
}

TEST(ScrollBarLayout, NoThumbWithoutRoomOrRange) {
  // A length of 48 just fits two arrows and the thumb, with no travel left.
  const struct {
    const char* name;
    int length, min, max;
    bool thumb;
    int arrow;
  } cases[] = {
      {"room and range", 48, 0, 5, true, 16},
      {"empty range", 116, 3, 3, false, 16},
      {"just too short", 47, 0, 5, false, 16},
      {"arrows share a short bar", 20, 0, 5, false, 10},
      {"nothing at all", 0, 0, 5, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Layout l(RECT{0, 0, 16, c.length}, true, 16, 16, Range{c.min, c.max, 0});
    EXPECT_EQ(l.HasThumb(), c.thumb);
    EXPECT_EQ(l.Arrow(), c.arrow);
    if (!c.thumb) {
      // The result is the range's minimum, not the position passed in: the empty range gives 3
      // although its position is 0.
      EXPECT_EQ(l.PosAtThumbOffset(30), c.min);
      // At length 20 the two arrows of 10 meet, leaving no gap in the middle to hit.
      if (c.length > 2 * l.Arrow()) {
        EXPECT_EQ(l.HitTest(POINT{8, c.length / 2}), Part::None);
      }
    }
  }
}

}  // namespace
}  // namespace wpl::scrollbar

// The rectangle arithmetic of USER.
#include <gtest/gtest.h>

#include "surface_dc.h"

// Right and bottom edges are exclusive, so rectangles that only touch at x = 10 do not overlap. An
// empty rectangle adds nothing to a union, and two empty ones give all zeros.
TEST(Rects, IntersectAndUnion) {
  struct {
    RECT a, b, intersection;
    BOOL overlap;
    RECT unionRect;
  } cases[] = {
      {{0, 0, 10, 10}, {5, 5, 15, 15}, {5, 5, 10, 10}, TRUE, {0, 0, 15, 15}},
      {{0, 0, 10, 10}, {10, 0, 20, 10}, {0, 0, 0, 0}, FALSE, {0, 0, 20, 10}},
      {{0, 0, 10, 10}, {2, 2, 2, 8}, {0, 0, 0, 0}, FALSE, {0, 0, 10, 10}},
      {{3, 3, 3, 3}, {4, 4, 4, 9}, {0, 0, 0, 0}, FALSE, {0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    // Starting from -1 shows that the call itself writes the zeros when there is no overlap.
    RECT r{-1, -1, -1, -1};
    EXPECT_EQ(IntersectRect(&r, &c.a, &c.b), c.overlap);
    EXPECT_EQ(r, c.intersection);
    UnionRect(&r, &c.a, &c.b);
    EXPECT_EQ(r, c.unionRect);
  }
}

TEST(Rects, PointsAndEmptiness) {
  const RECT rc{0, 0, 4, 3};
  struct {
    POINT pt;
    BOOL in;
  } pts[] = {{{0, 0}, TRUE},
             {{3, 2}, TRUE},
             {{4, 2}, FALSE},
             {{3, 3}, FALSE},
             {{-1, 0}, FALSE}};
  for (const auto& p : pts) EXPECT_EQ(PtInRect(&rc, p.pt), p.in);
  // A right edge left of the left edge counts as empty, just as zero width does.
  const RECT inverted{5, 5, 1, 1};
  EXPECT_TRUE(IsRectEmpty(&inverted));
  EXPECT_FALSE(IsRectEmpty(&rc));
}

TEST(Rects, Arithmetic) {
  RECT r;
  SetRect(&r, 1, 2, 3, 4);
  EXPECT_EQ(r, (RECT{1, 2, 3, 4}));
  OffsetRect(&r, 10, -2);
  EXPECT_EQ(r, (RECT{11, 0, 13, 2}));
  // Each side moves by the amount: x grows from 11..13 to 10..14, while y shrinks from 0..2 to
  // 1..1. The result is empty but keeps its coordinates.
  InflateRect(&r, 1, -1);
  EXPECT_EQ(r, (RECT{10, 1, 14, 1}));
  RECT c;
  CopyRect(&c, &r);
  EXPECT_TRUE(EqualRect(&c, &r));
  SetRectEmpty(&c);
  EXPECT_FALSE(EqualRect(&c, &r));
  EXPECT_TRUE(IsRectEmpty(&c));
}

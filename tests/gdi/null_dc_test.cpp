// The null DC: state and queries as on any DC, drawing that succeeds and
// reaches no pixel.
#include <gtest/gtest.h>

#include <functional>

#include "surface_dc.h"

namespace {

// The destructor frees the DC, so a failed ASSERT that leaves a test early still releases it.
struct NullDC {
  HDC hdc = wpl::gdi::CreateNullDC();
  ~NullDC() { wpl::gdi::FreeSurfaceDC(hdc); }
};

TEST(NullDC, KeepsStateAndAnswersQueries) {
  NullDC n;
  ASSERT_NE(n.hdc, 0);
  EXPECT_EQ(SetTextColor(n.hdc, RGB(1, 2, 3)), RGB(0, 0, 0));
  EXPECT_EQ(GetTextColor(n.hdc), RGB(1, 2, 3));
  EXPECT_EQ(SetBkMode(n.hdc, TRANSPARENT), OPAQUE);
  EXPECT_EQ(GetBkMode(n.hdc), TRANSPARENT);
  TEXTMETRIC tm{};
  ASSERT_TRUE(GetTextMetrics(n.hdc, &tm));
  EXPECT_GT(tm.tmHeight, 0);
  // The extent packs the width into the low word and the height into the high word; three
  // characters are three average widths.
  EXPECT_EQ(GetTextExtent(n.hdc, "abc", 3),
            static_cast<DWORD>(MAKELONG(3 * tm.tmAveCharWidth, tm.tmHeight)));
}

TEST(NullDC, DrawingSucceedsAndLeavesNoPixel) {
  NullDC n;
  const std::function<BOOL(HDC)> calls[] = {
      [](HDC h) { return TextOut(h, 0, 0, "Hello", 5); },
      [](HDC h) { return TextOut(h, -5, 3, "x", 1); },
      [](HDC h) { return PatBlt(h, 0, 0, 100, 100, BLACKNESS); },
      [](HDC h) { return Rectangle(h, 1, 1, 50, 50); },
      [](HDC h) { return LineTo(h, 30, 30); },
  };
  for (const auto& call : calls) EXPECT_TRUE(call(n.hdc));
  const wpl::Surface* s = wpl::gdi::DCSurface(n.hdc);
  ASSERT_NE(s, nullptr);
  // The DC does have a surface, but one without pixel storage. Its damage must stay empty too,
  // even though each call above reported success.
  EXPECT_TRUE(s->px.empty());
  EXPECT_EQ(s->rcDamage, (RECT{0, 0, 0, 0}));
}

TEST(NullDC, BlitsNothingOntoARealSurface) {
  NullDC n;
  SurfaceDC t(16, 16, 0x123456);
  // A source without pixels is still a successful blit, and the target must keep its fill in all
  // 256 pixels.
  EXPECT_TRUE(BitBlt(t.hdc, 0, 0, 16, 16, n.hdc, 0, 0, SRCCOPY));
  EXPECT_EQ(t.CountNot(t.surface.Bounds(), 0x123456), 0);
}

}  // namespace

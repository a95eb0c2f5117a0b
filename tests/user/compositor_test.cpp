// The compositor: layers drawn bottom to top, only what changed redrawn and
// presented, rectangle by rectangle and band by band, overlays inverted
// between the layers they belong to.
#include "screen/compositor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// A display that keeps what was presented, as a screen and as a list.
class FramebufferBackend : public wpl::DisplayBackend {
 public:
  FramebufferBackend(int cx, int cy) : screen(cx, cy, 0) {}
  int Width() const override { return screen.cx; }
  int Height() const override { return screen.cy; }
  uint64_t Now() override { return 0; }
  void Present(const wpl::Surface& pixels, const RECT& rc) override {
    // Exactly the rectangle, rows one after the other: Xlib sends such
    // pixels as they are, and copies any others into a buffer it keeps.
    EXPECT_EQ(pixels.cx, rc.right - rc.left);
    EXPECT_EQ(pixels.cy, rc.bottom - rc.top);
    screen.Blit(rc.left, rc.top, pixels,
                RECT{0, 0, rc.right - rc.left, rc.bottom - rc.top});
    presented.push_back(rc);
  }
  // What was presented, each rectangle's bands joined again.
  std::vector<RECT> Rectangles() const {
    std::vector<RECT> out;
    for (const RECT& r : presented) {
      RECT* last = out.empty() ? nullptr : &out.back();
      if (last && last->left == r.left && last->right == r.right &&
          last->bottom == r.top)
        last->bottom = r.bottom;
      else
        out.push_back(r);
    }
    return out;
  }
  bool WaitEvent(wpl::InputEvent*, std::optional<uint64_t>) override {
    return false;
  }
  void Wake() override {}
  void SetTitle(const std::string&) override {}

  wpl::Surface screen;
  std::vector<RECT> presented;
};

constexpr uint32_t kRed = 0xFF0000;
constexpr uint32_t kBlue = 0x0000FF;
constexpr uint32_t kGrey = 0x808080;

bool Same(const RECT& a, const RECT& b) { return EqualRect(&a, &b); }

class CompositorTest : public ::testing::Test {
 protected:
  CompositorTest()
      : desktop_(100, 80, kGrey), low_(40, 30, kRed), high_(20, 20, kBlue) {}

  std::vector<wpl::Layer> Layers() const {
    return {{1, const_cast<wpl::Surface*>(&desktop_), {0, 0}, {0, 0, 100, 80}},
            {2,
             const_cast<wpl::Surface*>(&low_),
             lowAt_,
             {lowAt_.x, lowAt_.y, lowAt_.x + 40, lowAt_.y + 30}},
            {3, const_cast<wpl::Surface*>(&high_), {30, 20}, {30, 20, 50, 40}}};
  }
  void Compose(const std::vector<wpl::Overlay>& overlays = {}) {
    backend_.presented.clear();
    compositor_.Compose(Layers(), overlays, backend_);
  }
  uint32_t At(int x, int y) const {
    return backend_.screen.At(x, y) & 0xFFFFFF;
  }

  FramebufferBackend backend_{100, 80};
  wpl::Compositor compositor_{100, 80};
  wpl::Surface desktop_, low_, high_;
  POINT lowAt_{10, 10};
};

TEST_F(CompositorTest, LayersAreDrawnBottomToTop) {
  Compose();
  EXPECT_EQ(At(5, 5), kGrey);
  EXPECT_EQ(At(15, 15), kRed);
  EXPECT_EQ(At(35, 25), kBlue) << "the higher layer covers the lower";
  EXPECT_EQ(At(60, 60), kGrey);
  EXPECT_EQ(At(99, 79), kGrey) << "the last band reaches the bottom";
}

TEST_F(CompositorTest, OnlyWhatChangedIsRedrawnAndPresented) {
  Compose();
  Compose();
  EXPECT_TRUE(backend_.presented.empty()) << "nothing changed";
  // Damage on a surface, in its own coordinates.
  low_.Fill(RECT{0, 0, 5, 5}, kBlue);
  Compose();
  ASSERT_EQ(backend_.Rectangles().size(), 1u);
  EXPECT_TRUE(Same(backend_.Rectangles()[0], RECT{10, 10, 15, 15}));
  EXPECT_EQ(At(12, 12), kBlue);
  // A moved layer: its old and its new place, each on its own rather than
  // all that lies between them.
  lowAt_ = POINT{50, 40};
  Compose();
  ASSERT_EQ(backend_.Rectangles().size(), 2u);
  EXPECT_TRUE(Same(backend_.Rectangles()[0], RECT{50, 40, 90, 70}));
  EXPECT_TRUE(Same(backend_.Rectangles()[1], RECT{10, 10, 50, 40}));
  EXPECT_EQ(At(12, 12), kGrey) << "uncovered";
  EXPECT_EQ(At(55, 45), kRed);
}

// A surface that shrinks within its layer's place uncovers what lies
// below, though neither the layer's place nor its surface's damage says so.
TEST_F(CompositorTest, ASurfaceResizedInItsPlaceShowsWhatItUncovers) {
  Compose();
  low_.Resize(10, 10, kRed);
  Compose();
  EXPECT_EQ(At(15, 15), kRed);
  EXPECT_EQ(At(30, 15), kGrey) << "the desktop, no longer covered";
  EXPECT_EQ(At(15, 35), kGrey);
  low_.Resize(40, 30, kBlue);
  Compose();
  EXPECT_EQ(At(30, 15), kBlue) << "covered again";
}

// A caret blinking in one corner while a character changes in another:
// two small rectangles go to the display, not the screen between them.
TEST_F(CompositorTest, ChangesFarApartArePresentedApart) {
  Compose();
  desktop_.Fill(RECT{90, 70, 98, 78}, kRed);
  const wpl::Overlay caret{{12, 12, 14, 24}, {10, 10, 50, 40}, nullptr, 1};
  Compose({caret});
  ASSERT_EQ(backend_.Rectangles().size(), 2u);
  EXPECT_TRUE(Same(backend_.Rectangles()[0], RECT{90, 70, 98, 78}));
  EXPECT_TRUE(Same(backend_.Rectangles()[1], RECT{12, 12, 14, 24}));
  EXPECT_EQ(At(95, 75), kRed);
  EXPECT_EQ(At(13, 20), kRed ^ 0xFFFFFF);
}

TEST_F(CompositorTest, OverlaysInvertBetweenTheirLayers) {
  // Half under the high layer.
  wpl::Overlay caret{{25, 15, 35, 25}, {10, 10, 50, 40}, nullptr, 1};
  Compose({caret});
  EXPECT_EQ(At(27, 17), kRed ^ 0xFFFFFF) << "inverted over its layer";
  EXPECT_EQ(At(32, 22), kBlue) << "covered by the layer above";
  // With a mask only its lit pixels invert.
  wpl::Surface mask(10, 10, 0);
  mask.Fill(RECT{0, 0, 1, 10}, 0xFFFFFF);
  caret.mask = &mask;
  Compose({caret});
  EXPECT_EQ(At(25, 17), kRed ^ 0xFFFFFF);
  EXPECT_EQ(At(27, 17), kRed);
  // Gone again: the pixels come back.
  Compose();
  EXPECT_EQ(At(25, 17), kRed);
}

// Only layers that can show are drawn under damage; a layer that covers
// its clip only in part (its surface smaller than the clip) hides nothing
// beyond its surface.
TEST_F(CompositorTest, CoveredLayersStayHiddenAndPartlyCoveredOnesShow) {
  Compose();
  // Damage wholly inside the high layer: only it shows there.
  desktop_.Fill(RECT{30, 20, 50, 40}, kRed);
  low_.Fill(RECT{0, 0, 40, 30}, kGrey);
  high_.Fill(RECT{2, 2, 4, 4}, kRed);
  Compose();
  EXPECT_EQ(At(33, 23), kRed);
  EXPECT_EQ(At(35, 25), kBlue);
  // A layer whose clip reaches past its surface.
  wpl::Surface small(10, 10, kBlue);
  std::vector<wpl::Layer> layers = Layers();
  layers.push_back({4, &small, {60, 40}, {60, 40, 90, 70}});
  compositor_.Compose(layers, {}, backend_);
  desktop_.Fill(RECT{60, 40, 90, 70}, kRed);
  small.Fill(RECT{0, 0, 10, 10}, kBlue);
  compositor_.Compose(layers, {}, backend_);
  EXPECT_EQ(At(65, 45), kBlue);
  EXPECT_EQ(At(80, 60), kRed) << "beyond the small surface, the desktop";
}

// A layer without a surface is one colour, redrawn when the colour changes.
TEST_F(CompositorTest, ALayerWithoutASurfaceIsItsFill) {
  std::vector<wpl::Layer> layers = Layers();
  layers[0] = wpl::Layer{1, nullptr, {0, 0}, {0, 0, 100, 80}, kBlue};
  compositor_.Compose(layers, {}, backend_);
  EXPECT_EQ(At(5, 5), kBlue);
  EXPECT_EQ(At(15, 15), kRed);
  layers[0].fill = kGrey;
  backend_.presented.clear();
  compositor_.Compose(layers, {}, backend_);
  EXPECT_EQ(At(5, 5), kGrey);
  ASSERT_FALSE(backend_.presented.empty());
  RECT all = backend_.presented.front();
  for (const RECT& r : backend_.presented) all = wpl::Union(all, r);
  EXPECT_TRUE(Same(all, RECT{0, 0, 100, 80})) << "the whole screen again";
  // Given a surface at last, that surface shows.
  layers[0].surface = &desktop_;
  desktop_.Fill(desktop_.Bounds(), kRed);
  compositor_.Compose(layers, {}, backend_);
  EXPECT_EQ(At(5, 5), kRed);
}

// Pixels the display lost come back when marked as damage.
TEST_F(CompositorTest, DamageDrawsLostPixelsAgain) {
  Compose();
  backend_.screen.Fill(RECT{0, 0, 100, 80}, 0);
  compositor_.Damage(RECT{5, 5, 20, 20});
  Compose();
  ASSERT_EQ(backend_.Rectangles().size(), 1u);
  EXPECT_EQ(At(5, 5), kGrey);
  EXPECT_EQ(At(15, 15), kRed);
  EXPECT_EQ(At(25, 25), 0u) << "not lost, not drawn";
}

// The snapshot shows the windows as they are now, and the next composition
// still presents everything that changed before it.
TEST_F(CompositorTest, ASnapshotLeavesTheDamageAlone) {
  Compose();
  low_.Fill(RECT{0, 0, 5, 5}, kBlue);
  const wpl::Overlay caret{{40, 50, 42, 60}, {0, 0, 100, 80}};
  // A surface of another size, and one that holds an older picture.
  wpl::Surface shot(3, 3, kRed), again(100, 80, kRed);
  compositor_.Snapshot(Layers(), {caret}, shot);
  compositor_.Snapshot(Layers(), {caret}, again);
  EXPECT_TRUE(again.px == shot.px);
  ASSERT_EQ(shot.cx, 100);
  ASSERT_EQ(shot.cy, 80);
  EXPECT_EQ(shot.At(12, 12) & 0xFFFFFF, kBlue);
  EXPECT_EQ(shot.At(41, 55) & 0xFFFFFF, kGrey ^ 0xFFFFFF);
  EXPECT_EQ(At(12, 12), kRed) << "the display is as it was";
  Compose({caret});
  EXPECT_EQ(At(12, 12), kBlue);
  EXPECT_EQ(At(41, 55), kGrey ^ 0xFFFFFF);
  for (int y = 0; y < 80; ++y) {
    for (int x = 0; x < 100; ++x) {
      ASSERT_EQ(shot.At(x, y), backend_.screen.At(x, y)) << x << "," << y;
    }
  }
}

// A screen taller than a band, with a layer whose every pixel differs from
// the others: a row lost, doubled or shifted at a band's edge shows.
class CompositorBandTest : public ::testing::Test {
 protected:
  static constexpr int kCx = 60;
  static constexpr int kCy = 3 * wpl::Compositor::kBandRows + 10;

  CompositorBandTest() : pattern_(kCx, kCy, 0), small_(20, 80, kBlue) {
    for (int y = 0; y < kCy; ++y) {
      for (int x = 0; x < kCx; ++x) pattern_.Row(y)[x] = Pattern(x, y);
    }
  }
  static uint32_t Pattern(int x, int y) {
    return static_cast<uint32_t>(y) << 8 | static_cast<uint32_t>(x);
  }
  // The small layer's clip reaches past its surface and across a band edge.
  std::vector<wpl::Layer> Layers() {
    return {{1, &pattern_, {0, 0}, {0, 0, kCx, kCy}},
            {2, &small_, {30, 40}, {30, 40, 55, 150}}};
  }
  uint32_t Want(int x, int y) const {
    if (x >= 30 && x < 50 && y >= 40 && y < 120) return kBlue;
    return Pattern(x, y);
  }

  FramebufferBackend backend_{kCx, kCy};
  wpl::Compositor compositor_{kCx, kCy};
  wpl::Surface pattern_, small_;
};

TEST_F(CompositorBandTest, TallDamageIsPresentedInBandsWithoutSeams) {
  const int band = wpl::Compositor::kBandRows;
  struct Case {
    const char* name;
    RECT rc;
  } const cases[] = {
      {"one row", {3, 5, 50, 6}},
      {"a band exactly", {0, band, kCx, 2 * band}},
      {"a band and a row", {7, band - 1, 40, 2 * band}},
      {"across two edges", {0, 1, kCx, 2 * band + 3}},
      {"the whole screen", {0, 0, kCx, kCy}},
  };
  compositor_.Compose(Layers(), {}, backend_);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    backend_.screen.Fill(backend_.screen.Bounds(), 0xFFFFFF);
    backend_.presented.clear();
    compositor_.Damage(c.rc);
    compositor_.Compose(Layers(), {}, backend_);
    // The bands tile the rectangle top to bottom, none taller than a band.
    int top = c.rc.top;
    for (const RECT& r : backend_.presented) {
      EXPECT_EQ(r.left, c.rc.left);
      EXPECT_EQ(r.right, c.rc.right);
      EXPECT_EQ(r.top, top);
      EXPECT_LE(r.bottom - r.top, band);
      EXPECT_GT(r.bottom, r.top);
      top = r.bottom;
    }
    EXPECT_EQ(top, c.rc.bottom);
    for (int y = 0; y < kCy; ++y) {
      for (int x = 0; x < kCx; ++x) {
        const bool inside = x >= c.rc.left && x < c.rc.right && y >= c.rc.top &&
                            y < c.rc.bottom;
        ASSERT_EQ(backend_.screen.At(x, y), inside ? Want(x, y) : 0xFFFFFF)
            << x << "," << y;
      }
    }
  }
}

// A caret (and a masked one) across a band's edge inverts every one of its
// rows once, in both bands.
TEST_F(CompositorBandTest, AnOverlayAcrossABandEdgeInvertsEachRowOnce) {
  const int edge = wpl::Compositor::kBandRows;
  wpl::Surface mask(4, 12, 0);
  for (int y = 0; y < 12; y += 3) mask.Fill(RECT{0, y, 4, y + 1}, 0xFFFFFF);
  for (const wpl::Surface* m : {static_cast<const wpl::Surface*>(nullptr),
                                static_cast<const wpl::Surface*>(&mask)}) {
    SCOPED_TRACE(m ? "masked" : "plain");
    const wpl::Overlay caret{{10, edge - 5, 14, edge + 7}, {0, 0, kCx, kCy}, m};
    wpl::Compositor compositor(kCx, kCy);
    compositor.Compose(Layers(), {caret}, backend_);
    for (int y = edge - 8; y < edge + 10; ++y) {
      for (int x = 8; x < 16; ++x) {
        const bool inCaret = x >= 10 && x < 14 && y >= edge - 5 && y < edge + 7;
        const bool lit = !m || (y - (edge - 5)) % 3 == 0;
        const uint32_t want =
            inCaret && lit ? Want(x, y) ^ 0xFFFFFF : Want(x, y);
        ASSERT_EQ(backend_.screen.At(x, y), want) << x << "," << y;
      }
    }
  }
}

}  // namespace

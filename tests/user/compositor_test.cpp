// The compositor: layers drawn bottom to top, only what changed redrawn and
// presented, overlays inverted between the layers they belong to.
#include "screen/compositor.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A backend that only records what was presented.
class RecordingBackend : public wpl::DisplayBackend {
 public:
  int Width() const override { return 100; }
  int Height() const override { return 80; }
  uint64_t Now() override { return 0; }
  void Present(const wpl::Surface&, const RECT& rc) override {
    presented.push_back(rc);
  }
  bool WaitEvent(wpl::InputEvent*, std::optional<uint64_t>) override {
    return false;
  }
  void Wake() override {}
  void SetTitle(const std::string&) override {}
  std::vector<RECT> presented;
};

constexpr uint32_t kRed = 0xFF0000;
constexpr uint32_t kBlue = 0x0000FF;
constexpr uint32_t kGrey = 0x808080;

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
    return compositor_.Screen().At(x, y) & 0xFFFFFF;
  }

  RecordingBackend backend_;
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
  ASSERT_EQ(backend_.presented.size(), 1u);
}

TEST_F(CompositorTest, OnlyWhatChangedIsRedrawnAndPresented) {
  Compose();
  Compose();
  EXPECT_TRUE(backend_.presented.empty()) << "nothing changed";
  // Damage on a surface, in its own coordinates.
  low_.Fill(RECT{0, 0, 5, 5}, kBlue);
  Compose();
  ASSERT_EQ(backend_.presented.size(), 1u);
  const RECT want{10, 10, 15, 15};
  EXPECT_TRUE(EqualRect(&backend_.presented[0], &want));
  EXPECT_EQ(At(12, 12), kBlue);
  // A moved layer: its old and its new place.
  lowAt_ = POINT{50, 40};
  Compose();
  ASSERT_EQ(backend_.presented.size(), 1u);
  const RECT moved{10, 10, 90, 70};
  EXPECT_TRUE(EqualRect(&backend_.presented[0], &moved));
  EXPECT_EQ(At(12, 12), kGrey) << "uncovered";
  EXPECT_EQ(At(55, 45), kRed);
}

TEST_F(CompositorTest, OverlaysInvertBetweenTheirLayers) {
  wpl::Overlay caret;
  caret.rc = RECT{25, 15, 35, 25};  // half under the high layer
  caret.rcClip = RECT{10, 10, 50, 40};
  caret.aboveLayer = 1;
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
  ASSERT_EQ(backend_.presented.size(), 1u);
  // Given a surface at last, that surface shows.
  layers[0].surface = &desktop_;
  desktop_.Fill(desktop_.Bounds(), kRed);
  compositor_.Compose(layers, {}, backend_);
  EXPECT_EQ(At(5, 5), kRed);
}

}  // namespace

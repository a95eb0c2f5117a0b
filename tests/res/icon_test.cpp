// LoadIcon and DrawIcon: the program's icons and the system icons, drawn on
// a memory surface.
#include <gtest/gtest.h>

#include <vector>

#include "res/resources.h"
#include "windows.h"
#include "wpl/linked_resources.h"
#include "wpl/surface.h"
#include "wpl/surface_dc.h"

namespace {

constexpr uint32_t kTeal = 0x008080;

class IconTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(wpl::res::SetProgramResources(wpl::res::LinkedResources()));
    hdc_ = wpl::gdi::CreateSurfaceDC(&surface_, {10, 10}, surface_.Bounds());
  }
  void TearDown() override { wpl::gdi::FreeSurfaceDC(hdc_); }

  // The pixel at (x, y) of an icon drawn at the DC's (0, 0).
  uint32_t At(int x, int y) const { return surface_.At(10 + x, 10 + y); }

  wpl::Surface surface_{64, 64, kTeal};
  HDC hdc_ = 0;
};

TEST_F(IconTest, ProgramIconDrawsThroughItsMask) {
  HICON hIcon = LoadIcon(1, "pair");
  ASSERT_NE(hIcon, 0);
  EXPECT_EQ(LoadIcon(1, "PAIR"), hIcon);  // loaded once
  ASSERT_TRUE(DrawIcon(hdc_, 0, 0, hIcon));
  EXPECT_EQ(At(0, 10), 0x000000u);          // black
  EXPECT_EQ(At(20, 10), 0xFFFFFFu);         // white
  EXPECT_EQ(At(0, 0), kTeal);               // the screen shows through
  EXPECT_EQ(At(20, 0), kTeal ^ 0xFFFFFFu);  // the screen inverted
  EXPECT_EQ(surface_.At(9, 9), kTeal);      // nothing outside it
  EXPECT_EQ(surface_.At(42, 42), kTeal);
}

TEST_F(IconTest, AlphaIconBlends) {
  HICON hIcon = LoadIcon(1, "Alpha");
  ASSERT_NE(hIcon, 0);
  ASSERT_TRUE(DrawIcon(hdc_, 0, 0, hIcon));
  EXPECT_EQ(At(3, 5), 0x182840u);  // opaque: its own colour
  EXPECT_EQ(At(30, 5), kTeal);     // transparent
  // Half way between (160, 40, 0x40) and the teal.
  uint32_t half = At(20, 5);
  EXPECT_NEAR(static_cast<int>(half >> 16), (160 + 0x00) / 2, 1);
  EXPECT_NEAR(static_cast<int>((half >> 8) & 0xFF), (40 + 0x80) / 2, 1);
  EXPECT_NEAR(static_cast<int>(half & 0xFF), (0x40 + 0x80) / 2, 1);
}

TEST_F(IconTest, SystemIcons) {
  const LPCSTR ids[] = {IDI_APPLICATION, IDI_HAND, IDI_QUESTION,
                        IDI_EXCLAMATION, IDI_ASTERISK};
  for (LPCSTR id : ids) {
    HICON hIcon = LoadIcon(0, id);
    ASSERT_NE(hIcon, 0);
    EXPECT_EQ(LoadIcon(0, id), hIcon);
    // The program's instance finds them too, having none of its own.
    EXPECT_EQ(LoadIcon(1, id), hIcon);
    surface_.Fill(surface_.Bounds(), kTeal);
    ASSERT_TRUE(DrawIcon(hdc_, 0, 0, hIcon));
    // Drawn in the middle, clear at the corners.
    EXPECT_NE(At(16, 16), kTeal);
    EXPECT_EQ(At(0, 0), kTeal);
    EXPECT_EQ(At(31, 31), kTeal);
  }
}

// Black and white, as the displays of the time drew them, and each its own
// picture.
TEST_F(IconTest, SystemIconsAreMonochromeAndDistinct) {
  const LPCSTR ids[] = {IDI_APPLICATION, IDI_HAND, IDI_QUESTION,
                        IDI_EXCLAMATION, IDI_ASTERISK};
  std::vector<std::vector<uint32_t>> pictures;
  for (LPCSTR id : ids) {
    surface_.Fill(surface_.Bounds(), kTeal);
    ASSERT_TRUE(DrawIcon(hdc_, 0, 0, LoadIcon(0, id)));
    std::vector<uint32_t> picture;
    int black = 0, white = 0;
    for (int y = 0; y < 32; ++y) {
      for (int x = 0; x < 32; ++x) {
        const uint32_t px = At(x, y);
        EXPECT_TRUE(px == kTeal || px == 0x000000u || px == 0xFFFFFFu)
            << "icon " << reinterpret_cast<uintptr_t>(id) << " at " << x << ","
            << y;
        black += px == 0x000000u;
        white += px == 0xFFFFFFu;
        picture.push_back(px);
      }
    }
    EXPECT_GT(black, 40) << reinterpret_cast<uintptr_t>(id);
    EXPECT_GT(white, 100) << reinterpret_cast<uintptr_t>(id);
    for (const auto& other : pictures) EXPECT_NE(picture, other);
    pictures.push_back(std::move(picture));
  }
}

TEST_F(IconTest, UnknownIconsAndHandles) {
  EXPECT_EQ(LoadIcon(1, "NoSuchIcon"), 0);
  EXPECT_EQ(LoadIcon(0, MAKEINTRESOURCE(32600)), 0);
  EXPECT_EQ(LoadIcon(1, nullptr), 0);
  EXPECT_FALSE(DrawIcon(hdc_, 0, 0, 0));
  EXPECT_FALSE(DrawIcon(hdc_, 0, 0, 0xFFF0));
}

TEST_F(IconTest, NewResourcesMakeOldProgramIconsStale) {
  HICON hOld = LoadIcon(1, "Pair");
  HICON hSystem = LoadIcon(0, IDI_HAND);
  ASSERT_TRUE(wpl::res::SetProgramResources(wpl::res::LinkedResources()));
  HICON hNew = LoadIcon(1, "Pair");
  EXPECT_NE(hNew, hOld);
  EXPECT_FALSE(DrawIcon(hdc_, 0, 0, hOld));
  EXPECT_TRUE(DrawIcon(hdc_, 0, 0, hNew));
  EXPECT_EQ(LoadIcon(0, IDI_HAND), hSystem);
}

}  // namespace

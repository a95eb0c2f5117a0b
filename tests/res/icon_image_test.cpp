// Icon images read from the compiled test script's icons, and damaged
// copies of them.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "res/resources.h"
#include "user/core/icon_image.h"
#include "wpl/linked_resources.h"

namespace {

using wpl::icon::ChooseGroupEntry;
using wpl::icon::DecodeIconImage;
using wpl::icon::IconImage;
using Bytes = std::vector<uint8_t>;

// Decodes icon resources straight from their bytes, first as the compiled script holds them and
// then with single fields overwritten. A test fetches a group, lets ChooseGroupEntry turn a wanted
// size into an image ordinal, fetches the RT_ICON resource of that ordinal and decodes it into
// colours, mask and alpha. The lookups search the registered program resources, so these are
// installed before each test. The helpers record a failure and still return an empty or zero
// result, so a test runs on after one.
class IconImageTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(wpl::res::SetProgramResources(wpl::res::LinkedResources()));
  }

  // Copies the bytes out, so that a test can damage its copy and leave the registered resource as
  // it was. The check is an EXPECT because gtest's ASSERT macros return void and cannot be used in
  // a function with a result.
  static Bytes Resource(WORD type, LPCSTR name) {
    auto data = wpl::res::Find(type, name);
    EXPECT_TRUE(data);
    return data ? Bytes(data->begin(), data->end()) : Bytes{};
  }

  static WORD Entry(LPCSTR group, int cx, int cy) {
    std::string error;
    auto id = ChooseGroupEntry(Resource(RT_GROUP_ICON, group), cx, cy, &error);
    EXPECT_TRUE(id) << error;
    return id.value_or(0);
  }

  static IconImage Decode(const Bytes& data) {
    IconImage img;
    std::string error;
    EXPECT_TRUE(DecodeIconImage(data, &img, &error)) << error;
    return img;
  }
};

// A wanted size need not exist: 20 is 4 away from 16 but 12 away from 32, so the 16-pixel image
// wins.
TEST_F(IconImageTest, ChoosesTheImageClosestInSize) {
  WORD big = Entry("Pair", 32, 32);
  WORD small = Entry("Pair", 16, 16);
  // Entry gives 0 when it fails, so this also catches both lookups failing alike.
  EXPECT_NE(big, small);
  EXPECT_EQ(Decode(Resource(RT_ICON, MAKEINTRESOURCE(big))).cx, 32);
  EXPECT_EQ(Decode(Resource(RT_ICON, MAKEINTRESOURCE(small))).cx, 16);
  // Nearer to 16 than to 32.
  EXPECT_EQ(Entry("Pair", 20, 20), small);
}

TEST_F(IconImageTest, MaskedImageKeepsColoursAndMask) {
  IconImage img =
      Decode(Resource(RT_ICON, MAKEINTRESOURCE(Entry("Pair", 32, 32))));
  ASSERT_EQ(img.cx, 32);
  ASSERT_EQ(img.cy, 32);
  EXPECT_TRUE(img.alpha.empty());
  struct Pixel {
    int x, y;
    uint32_t color;
    uint8_t mask;
  } pixels[] = {
      {0, 10, 0x000000, 0},   // black, opaque
      {20, 10, 0xFFFFFF, 0},  // white, opaque
      {0, 0, 0x000000, 1},    // the screen shows through
      {20, 3, 0xFFFFFF, 1},   // the screen is inverted
      {31, 31, 0xFFFFFF, 0},  // the last row is the first stored
  };
  for (const Pixel& p : pixels) {
    // Pixels are held row by row from the top, so (20, 3) is at 3 * 32 + 20 = 116.
    size_t i = static_cast<size_t>(p.y * 32 + p.x);
    EXPECT_EQ(img.colors[i], p.color) << p.x << "," << p.y;
    EXPECT_EQ(img.mask[i], p.mask) << p.x << "," << p.y;
  }
}

TEST_F(IconImageTest, PaletteImageAndAlphaImage) {
  IconImage red =
      Decode(Resource(RT_ICON, MAKEINTRESOURCE(Entry("Pair", 16, 16))));
  // The first and the last of the 16 * 16 pixels, as 0xRRGGBB values rather than palette indexes.
  EXPECT_EQ(red.colors[0], 0xFF0000u);
  EXPECT_EQ(red.colors[255], 0xFF0000u);

  IconImage img =
      Decode(Resource(RT_ICON, MAKEINTRESOURCE(Entry("Alpha", 32, 32))));
  ASSERT_EQ(img.alpha.size(), 32u * 32u);
  EXPECT_EQ(img.alpha[5 * 32 + 3], 255);
  EXPECT_EQ(img.alpha[5 * 32 + 20], 128);
  EXPECT_EQ(img.alpha[5 * 32 + 30], 0);
  // At x = 3, y = 5 the formula gives 24 (0x18) and 40 (0x28).
  EXPECT_EQ(img.colors[5 * 32 + 3], 0x182840u);  // (8x, 8y, 0x40)
}

// Overwrites `size` bytes from `at` on, lowest byte first: 16 in two bytes becomes 10 00 in hex.
// The field must already lie inside `b`, which does not grow.
void Poke(Bytes& b, size_t at, DWORD value, int size) {
  for (int i = 0; i < size; ++i)
    b[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// The offsets are fields of the bitmap header that starts the image, such as width at 4, height at
// 8 and bit count at 14. The stored height counts colour rows and mask rows together, so 63 cannot
// be halved, and 0xFFFFFFC0 read as a signed number is -64.
TEST_F(IconImageTest, DamagedImagesAreRefusedWithTheReason) {
  const Bytes good = Resource(RT_ICON, MAKEINTRESOURCE(Entry("Pair", 32, 32)));
  struct Case {
    const char* what;
    std::function<void(Bytes&)> damage;
    const char* reason;
  } cases[] = {
      {"16 bits per pixel", [](Bytes& b) { Poke(b, 14, 16, 2); },
       "16 bits per pixel"},
      {"compressed", [](Bytes& b) { Poke(b, 16, 1, 4); }, "uncompressed"},
      {"two planes", [](Bytes& b) { Poke(b, 12, 2, 2); }, "uncompressed"},
      {"no width", [](Bytes& b) { Poke(b, 4, 0, 4); }, "not usable"},
      {"huge", [](Bytes& b) { Poke(b, 4, 100000, 4); }, "not usable"},
      {"negative height", [](Bytes& b) { Poke(b, 8, 0xFFFFFFC0, 4); },
       "not usable"},
      {"odd height", [](Bytes& b) { Poke(b, 8, 63, 4); }, "not usable"},
      {"palette too large", [](Bytes& b) { Poke(b, 32, 3, 4); },
       "palette is larger"},
      {"header size past the end", [](Bytes& b) { Poke(b, 0, 0x10000, 4); },
       "runs past the end"},
      {"png", [](Bytes& b) { b[0] = 0x89, b[1] = 'P', b[2] = 'N', b[3] = 'G'; },
       "PNG"},
  };
  for (const Case& c : cases) {
    Bytes data = good;
    c.damage(data);
    IconImage img;
    std::string error;
    EXPECT_FALSE(DecodeIconImage(data, &img, &error)) << c.what;
    EXPECT_NE(error.find(c.reason), std::string::npos)
        << c.what << ": " << error;
  }
  // Each shorter prefix must fail, the empty one included, so the decoder has to check every part
  // against the length it was given.
  for (size_t len = 0; len < good.size(); ++len) {
    IconImage img;
    std::string error;
    EXPECT_FALSE(DecodeIconImage({good.data(), len}, &img, &error)) << len;
  }
}

// A group starts with three words: a reserved one, the type (1 for icons, 2 for cursors) and the
// entry count. A cut to four bytes therefore ends just before the count.
TEST_F(IconImageTest, DamagedGroupsAreRefused) {
  const Bytes good = Resource(RT_GROUP_ICON, "Pair");
  struct Case {
    const char* what;
    std::function<void(Bytes&)> damage;
    const char* reason;
  } cases[] = {
      {"cursor group", [](Bytes& b) { Poke(b, 2, 2, 2); }, "not an icon group"},
      {"more entries than stored", [](Bytes& b) { Poke(b, 4, 3, 2); },
       "runs past the end"},
      {"no entries", [](Bytes& b) { Poke(b, 4, 0, 2); }, "no images"},
      {"cut header", [](Bytes& b) { b.resize(4); }, "runs past the end"},
  };
  for (const Case& c : cases) {
    Bytes data = good;
    c.damage(data);
    std::string error;
    EXPECT_FALSE(ChooseGroupEntry(data, 32, 32, &error)) << c.what;
    EXPECT_NE(error.find(c.reason), std::string::npos)
        << c.what << ": " << error;
  }
}

}  // namespace

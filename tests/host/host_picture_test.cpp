// The picture both host-window displays draw: which pixels each presented
// band is drawn from, at 1:1 and scaled, and what each row then holds.
#include "screen/host_picture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using wpl::HostPicture;

// A band whose every pixel tells where it came from.
wpl::Surface Band(int cx, int cy) {
  // The value is the row in the high byte and the column in the low byte, plus 1, so column 3 of
  // row 2 holds 0x204. The 1 keeps the first pixel from being 0, which would look like untouched
  // black.
  wpl::Surface band(cx, cy, 0);
  for (int y = 0; y < cy; ++y) {
    for (int x = 0; x < cx; ++x)
      band.Row(y)[x] = static_cast<uint32_t>(y << 8 | x) + 1;
  }
  return band;
}

struct Row {
  int y;
  std::vector<uint32_t> px;
};

// Collects what Draw hands to its callback row by row. Each row is as wide as the piece, and its
// pixels are copied so that the checks do not depend on the pointer after the callback returns.
std::vector<Row> Rows(HostPicture& picture, const HostPicture::Piece& piece) {
  std::vector<Row> rows;
  const int cx = piece.rcPicture.right - piece.rcPicture.left;
  picture.Draw(piece, [&](int y, const uint32_t* px) {
    rows.push_back(Row{y, std::vector<uint32_t>(px, px + cx)});
  });
  return rows;
}

// At the screen's own size no copy is needed: a piece refers to the band that was presented and is
// only cut to the picture.
TEST(HostPicture, AtOneToOneABandIsDrawnFromItself) {
  HostPicture picture(40, 30);
  EXPECT_FALSE(picture.Place(40, 30)) << "no copy at 1:1";
  EXPECT_FALSE(picture.Scaled());
  const wpl::Surface band = Band(12, 8);
  // Columns run from 0 to 39, so a band starting at 40 has nothing to show and gives no piece.
  EXPECT_FALSE(picture.Present(band, RECT{40, 0, 52, 8})) << "off the screen";

  struct Case {
    const char* name;
    RECT rc;
    // The part of rc within the 40 x 30 picture, which is what gets drawn.
    RECT want;
  } const cases[] = {
      {"inside", {10, 5, 20, 9}, {10, 5, 20, 9}},
      {"past the bottom right", {36, 27, 44, 34}, {36, 27, 40, 30}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto piece = picture.Present(band, c.rc);
    ASSERT_TRUE(piece);
    // The piece points at the band, so the band has to live until the piece is drawn.
    EXPECT_EQ(piece->source, &band);
    EXPECT_TRUE(EqualRect(&piece->rcPicture, &c.want));
    const std::vector<Row> rows = Rows(picture, *piece);
    ASSERT_EQ(rows.size(), size_t(c.want.bottom - c.want.top));
    for (const Row& row : rows) {
      for (int i = 0; i < int(row.px.size()); ++i) {
        // The top left corner of rc shows the band's pixel 0,0, so subtracting that corner turns a
        // picture position into a band position.
        ASSERT_EQ(row.px[i],
                  band.At(c.want.left + i - c.rc.left, row.y - c.rc.top))
            << row.y << "," << i;
      }
    }
  }
}

// At twice the size the band is first stored in a copy of the screen, and the piece is drawn from
// there, so the copy can later supply the same area without the band.
TEST(HostPicture, ScaledABandGoesIntoTheCopyAndIsDrawnFromIt) {
  HostPicture picture(40, 30);
  // Place answers whether it made a new copy, so the same size a second time gives false although
  // scaling is still on.
  ASSERT_TRUE(picture.Place(80, 60)) << "the copy is made";
  EXPECT_FALSE(picture.Place(80, 60)) << "and kept";
  ASSERT_TRUE(picture.Scaled());
  EXPECT_EQ(picture.Placement().cx, 80);

  const wpl::Surface band = Band(12, 8);
  const auto piece = picture.Present(band, RECT{10, 5, 20, 9});
  ASSERT_TRUE(piece);
  EXPECT_NE(piece->source, &band) << "the copy, which has the neighbours";
  // Everything doubles: 10,5 to 20,9 on the screen is 20,10 to 40,18 in the picture.
  const RECT want{20, 10, 40, 18};
  EXPECT_TRUE(EqualRect(&piece->rcPicture, &want));
  for (const Row& row : Rows(picture, *piece)) {
    for (int i = 0; i < int(row.px.size()); ++i) {
      // Halving a picture position gives the screen pixel, and subtracting 10,5 gives the band
      // pixel. For i = 5 in row 13 that is 25 / 2 - 10 = 2 and 13 / 2 - 5 = 1, so each band pixel
      // fills a 2 x 2 block.
      ASSERT_EQ(row.px[i], band.At((20 + i) / 2 - 10, row.y / 2 - 5))
          << row.y << "," << i;
    }
  }

  // What the host loses comes back from the copy alone.
  const HostPicture::Piece again = picture.FromCopy(RECT{10, 5, 20, 9});
  EXPECT_EQ(again.source, piece->source);
  EXPECT_TRUE(EqualRect(&again.rcPicture, &want));

  // False here means that no copy is needed, while above it meant that the existing one still
  // fits; Scaled tells the two apart.
  EXPECT_FALSE(picture.Place(40, 30)) << "back at 1:1 the copy goes";
  EXPECT_FALSE(picture.Scaled());
  EXPECT_TRUE(picture.Place(120, 90)) << "and is made anew, black";
}

}  // namespace

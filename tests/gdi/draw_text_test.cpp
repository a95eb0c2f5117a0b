// DrawText: its line breaking, and where its lines land in the rectangle.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gdi/system_font.h"
#include "gdi/text_layout.h"
#include "surface_dc.h"

using wpl::gdi::LayoutText;

namespace {

// Checks text output in two stages: LayoutText, which breaks a string into lines counted in
// character columns, and DrawText, which places those lines in a rectangle of pixels. The layout
// tests compare the line strings and underline positions directly. The drawing tests draw on a
// white surface and count the pixels that changed, relying on the system font's cell of 8 by 16
// pixels. Expected positions are therefore multiples of those two sizes.
std::vector<std::string> Lines(const char* text, WORD format, int columns) {
  std::vector<std::string> out;
  for (const auto& line : LayoutText(text, format, columns)) {
    out.push_back(line.shown);
  }
  return out;
}

using V = std::vector<std::string>;

// The columns of a surface row band [top, top + 16) that hold ink.
std::string InkColumns(const SurfaceDC& t, int top, int cols) {
  // Builds one character per 8-pixel cell, so a row of text can be compared with a picture such as
  // "...##...".
  std::string s;
  for (int c = 0; c < cols; ++c) {
    s +=
        t.CountNot(RECT{c * 8, top, c * 8 + 8, top + 16}, 0xFFFFFF) ? '#' : '.';
  }
  return s;
}

}  // namespace

TEST(TextLayout, Lines) {
  struct {
    const char* text;
    WORD format;
    int columns;
    V lines;
  } cases[] = {
      {"", 0, 10, {}},
      {"one line", 0, 3, {"one line"}},
      {"a\nb\r\nc\rd", 0, 10, {"a", "b", "c", "d"}},
      {"a\n\nb", 0, 10, {"a", "", "b"}},
      {"trailing\n", 0, 10, {"trailing"}},
      {"a\nb", DT_SINGLELINE, 10, {"a\nb"}},
      {"the quick brown fox", DT_WORDBREAK, 10, {"the quick", "brown fox"}},
      {"the quick brown fox", DT_WORDBREAK, 9, {"the quick", "brown fox"}},
      {"the quick brown fox",
       DT_WORDBREAK,
       8,
       {"the", "quick", "brown", "fox"}},
      {"a   b", DT_WORDBREAK, 2, {"a", "b"}},
      {"  indented", DT_WORDBREAK, 20, {"  indented"}},
      {"extraordinary word", DT_WORDBREAK, 5, {"extraordinary", "word"}},
      {"para one\nsecond para",
       DT_WORDBREAK,
       8,
       {"para one", "second", "para"}},
      {"a b", DT_WORDBREAK | DT_SINGLELINE, 1, {"a b"}},
      {"&File", 0, 10, {"File"}},
      {"A && B", 0, 10, {"A & B"}},
      {"&File", DT_NOPREFIX, 10, {"&File"}},
      {"end&", 0, 10, {"end"}},
      {"a\tb", DT_EXPANDTABS, 20, {"a       b"}},
      {"abcdefgh\tb", DT_EXPANDTABS, 20, {"abcdefgh        b"}},
      {"a\tb", 0, 20, {"a\tb"}},
  };
  // "the quick" is 9 characters, so it fits 9 columns exactly and breaks at 8. Blanks at a break
  // vanish, and a word wider than the line stays whole. Tab stops lie every 8 columns: "a" is
  // padded with 7 blanks, but a full "abcdefgh" moves on to column 16. A final line end adds no
  // empty line, and DT_SINGLELINE overrides both line ends and word breaks.
  for (const auto& c : cases) {
    EXPECT_EQ(Lines(c.text, c.format, c.columns), c.lines)
        << '"' << c.text << "\" format " << c.format << " columns "
        << c.columns;
  }
}

TEST(TextLayout, PrefixedCharactersAreUnderlined) {
  const auto lines = LayoutText("&Open && E&xit", 0, 40);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].shown, "Open & Exit");
  // Positions count the characters shown, not those passed in: with the prefix marks gone, x is at
  // index 8 of "Open & Exit".
  EXPECT_EQ(lines[0].underline, (std::vector<int>{0, 8}));
  EXPECT_TRUE(LayoutText("&Open", DT_NOPREFIX, 40)[0].underline.empty());
}

TEST(DrawText, CalcRectMeasuresWithoutDrawing) {
  SurfaceDC t(200, 100);
  // Ten columns wide and no height, as measuring is to supply the bottom edge.
  RECT rc{10, 20, 10 + 8 * 10, 20};
  const int h = DrawText(t.hdc, "the quick brown fox", -1, &rc,
                         DT_CALCRECT | DT_WORDBREAK);
  EXPECT_EQ(h, 32);
  // The right edge shrinks to the widest line, 9 characters or 72 pixels, and two lines of 16 move
  // the bottom from 20 to 52.
  EXPECT_EQ(rc, (RECT{10, 20, 10 + 8 * 9, 52}));
  RECT one{0, 0, 0, 0};
  EXPECT_EQ(DrawText(t.hdc, "E&xit", -1, &one, DT_CALCRECT | DT_SINGLELINE),
            16);
  // Four characters of 8 pixels each; the prefix mark adds no width. An empty rectangle is widened
  // to hold a single line.
  EXPECT_EQ(one, (RECT{0, 0, 32, 16}));
  EXPECT_EQ(t.CountNot(t.surface.Bounds(), 0xFFFFFF), 0);
}

TEST(DrawText, HorizontalAndVerticalPlacement) {
  struct {
    WORD format;
    const char* ink;  // ink per 8-pixel column of the row the text is on
    int top;
  } cases[] = {
      {DT_LEFT | DT_SINGLELINE, "##......", 0},
      {DT_CENTER | DT_SINGLELINE, "...##...", 0},
      {DT_RIGHT | DT_SINGLELINE, "......##", 0},
      {DT_CENTER | DT_VCENTER | DT_SINGLELINE, "...##...", 16},
      {DT_RIGHT | DT_BOTTOM | DT_SINGLELINE, "......##", 32},
  };
  // "HH" is 16 pixels wide, so centring in 64 starts it at pixel 24, column 3, and right alignment
  // at 48, column 6. Vertically, (48 - 16) / 2 gives 16.
  for (const auto& c : cases) {
    SurfaceDC t(64, 48);
    RECT rc{0, 0, 64, 48};
    const int h = DrawText(t.hdc, "HH", 2, &rc, c.format);
    // The returned height runs from the top of the rectangle to the bottom of the text, so it
    // includes the gap above: 48 for DT_BOTTOM.
    EXPECT_EQ(h, c.top + 16) << c.format;
    EXPECT_EQ(InkColumns(t, c.top, 8), c.ink) << c.format;
    EXPECT_EQ(t.CountNot(RECT{0, 0, 64, c.top}, 0xFFFFFF), 0) << c.format;
  }
}

TEST(DrawText, ClipsToTheRectangleUnlessNoClip) {
  for (WORD extra : {WORD{0}, WORD{DT_NOCLIP}}) {
    SurfaceDC t(64, 32);
    RECT rc{0, 0, 20, 8};  // narrower and lower than the text
    DrawText(t.hdc, "WWWW", 4, &rc, DT_SINGLELINE | extra);
    // The two areas, right of the rectangle and below it, do not overlap and together cover
    // everything outside it.
    const int outside = t.CountNot(RECT{20, 0, 64, 32}, 0xFFFFFF) +
                        t.CountNot(RECT{0, 8, 20, 32}, 0xFFFFFF);
    if (extra) {
      EXPECT_GT(outside, 0);
    } else {
      EXPECT_EQ(outside, 0);
    }
  }
}

TEST(DrawText, UnderlinesThePrefixedCharacter) {
  SurfaceDC t(32, 16);
  SetBkMode(t.hdc, TRANSPARENT);
  RECT rc{0, 0, 32, 16};
  DrawText(t.hdc, "a&b", -1, &rc, DT_SINGLELINE);
  // The underline lies just below the baseline; the minimum keeps the row inside the 16-pixel
  // cell.
  const int row = std::min(wpl::gdi::SystemFontMetrics().ascent + 1, 15);
  EXPECT_EQ(t.Count(RECT{8, row, 16, row + 1}, 0), 8);  // under the b
  SurfaceDC plain(32, 16);
  SetBkMode(plain.hdc, TRANSPARENT);
  DrawText(plain.hdc, "ab", -1, &rc, DT_SINGLELINE);
  // The same row without a prefix must not be full, which shows that the 8 black pixels above come
  // from the underline and not from the letter.
  EXPECT_LT(plain.Count(RECT{8, row, 16, row + 1}, 0), 8);
  EXPECT_EQ(t.CountNot(RECT{0, 0, 8, 16}, 0xFFFFFF),
            plain.CountNot(RECT{0, 0, 8, 16}, 0xFFFFFF));
}

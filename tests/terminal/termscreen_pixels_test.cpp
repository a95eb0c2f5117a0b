// The interpreter's drawing as pixels: the headless terminal's surface,
// drawn in the system font, against the same text drawn directly.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/globals.h"
#include "headless_terminal.h"
#include "terminal/termscreen.h"
#include "wpl/surface_dc.h"

namespace {

constexpr uint32_t WHITE = 0xFFFFFF;
constexpr uint32_t BLACK = 0x000000;

struct CellText {
  int iRow;
  int iCol;
  std::string text;
  bool fReverse;
};

// The surface a fresh terminal shows after the texts are drawn at their
// cells with TextOut, black on white or swapped.
std::vector<uint32_t> DrawnDirectly(const wpl::Surface& like,
                                    const std::vector<CellText>& texts) {
  HDC hdc = CreateCompatibleDC(0);
  HBITMAP hbm = CreateBitmap(like.cx, like.cy, 1, 32, nullptr);
  HANDLE hbmOld = SelectObject(hdc, hbm);
  PatBlt(hdc, 0, 0, like.cx, like.cy, WHITENESS);
  for (const CellText& t : texts) {
    SetTextColor(hdc, t.fReverse ? RGB(255, 255, 255) : RGB(0, 0, 0));
    SetBkColor(hdc, t.fReverse ? RGB(0, 0, 0) : RGB(255, 255, 255));
    TextOut(hdc, xMargin + t.iCol * cxChar, yMargin + t.iRow * cyLine,
            t.text.data(), (int)t.text.size());
  }
  std::vector<uint32_t> px = wpl::gdi::DCSurface(hdc)->px;
  SelectObject(hdc, hbmOld);
  DeleteObject(hbm);
  DeleteDC(hdc);
  return px;
}

struct PixelCase {
  const char* pszName;
  std::vector<std::string> batches;  // one Feed each
  std::vector<CellText> texts;
};

void PrintTo(const PixelCase& c, std::ostream* os) { *os << c.pszName; }

const PixelCase aPixelCases[] = {
    {"Text", {"\033[3;5HHello"}, {{2, 4, "Hello", false}}},
    {"Reverse", {"\033[7mAB"}, {{0, 0, "AB", true}}},
    {"ReverseThenNormal",
     {"\033[7mAB\033[0mCD"},
     {{0, 0, "AB", true}, {0, 2, "CD", false}}},
    {"ReverseLastsIntoNextBatch", {"\033[7m", "AB"}, {{0, 0, "AB", true}}},
    {"ReverseEraseToEndOfLine",
     {"\033[7m\033[2;11H\033[K"},
     {{1, 10, std::string(70, ' '), true}}},
    {"CharactersFromTheHigherHalfAreSevenBit",
     {"\xC1\xE2"},
     {{0, 0, "Ab", false}}},
    {"LastColumnOverwritten", {"\033[1;80HXY"}, {{0, 79, "Y", false}}},
};

class TermPixels : public ::testing::TestWithParam<PixelCase> {};

TEST_P(TermPixels, MatchesTextDrawnDirectly) {
  HeadlessTerminal term;
  ASSERT_TRUE(term.IsOpen());
  for (const std::string& batch : GetParam().batches) term.Feed(batch);
  EXPECT_TRUE(term.Pixels().px ==
              DrawnDirectly(term.Pixels(), GetParam().texts));
}

INSTANTIATE_TEST_SUITE_P(Sequences, TermPixels,
                         ::testing::ValuesIn(aPixelCases),
                         [](const auto& info) { return info.param.pszName; });

TEST(TermPixelsColours, ReverseCellIsTheNormalCellSwapped) {
  HeadlessTerminal term;
  ASSERT_TRUE(term.IsOpen());
  term.Feed("X\033[7mX");
  const wpl::Surface& s = term.Pixels();
  int nInk = 0;
  for (int y = yMargin; y < yMargin + cyLine; y++)
    for (int x = xMargin; x < xMargin + cxChar; x++) {
      uint32_t pxNormal = s.At(x, y), pxReverse = s.At(x + cxChar, y);
      ASSERT_TRUE(pxNormal == BLACK || pxNormal == WHITE) << x << "," << y;
      EXPECT_EQ(pxReverse, pxNormal ^ WHITE) << x << "," << y;
      nInk += pxNormal == BLACK;
    }
  EXPECT_GT(nInk, 0);
  // The batch leaves the context in the normal colours.
  EXPECT_EQ(GetTextColor(term.Dc()), RGB(0, 0, 0));
  EXPECT_EQ(GetBkColor(term.Dc()), RGB(255, 255, 255));
}

// Clearing draws its blank rows from the window's top edge, so the strip
// below them keeps what row 24 had drawn there.
TEST(TermPixelsColours, ClearDrawsFromTheTopEdge) {
  HeadlessTerminal term;
  ASSERT_TRUE(term.IsOpen());
  term.Feed("\033[7m\033[25;1H\033[K\033[J");
  const wpl::Surface& s = term.Pixels();
  const int yBlankEnd = SCREEN_ROWS * cyLine;
  for (int y = 0; y < s.cy; y++) {
    bool fLeftOver = y >= yBlankEnd && y < yMargin + SCREEN_ROWS * cyLine;
    for (int x = xMargin; x < xMargin + SCREEN_COLS * cxChar; x++)
      ASSERT_EQ(s.At(x, y), fLeftOver ? BLACK : WHITE) << x << "," << y;
  }
}

}  // namespace

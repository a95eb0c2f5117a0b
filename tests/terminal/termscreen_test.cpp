// The interpreter of host bytes: cursor, screen contents and drawing for
// byte sequences, with the drawing taken from recorded platform calls.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "app/globals.h"
#include "recorded_gdi.h"
#include "screen_invariants.h"
#include "terminal/termscreen.h"

using namespace std::string_literals;

namespace {

// Feeds byte sequences to the terminal interpreter and checks the globals it works on (cursor,
// screen array, state, parameters) and the text drawing calls it makes. The TermScreen fixture
// puts the shared globals and the call recorder into a known state before each test. Tables of
// cases cover cursor moves, stored contents and drawing, each through one parameterised test. The
// later tests compare the interpreter with a reference, either a walk of the state list or a
// byte-by-byte run, and check the invariants over long random streams.
constexpr HDC HDC_TERM = 7;
// The two colours differ, so a swapped pair in a recorded call cannot pass for the normal one.
constexpr DWORD CR_TEXT = RGB(10, 20, 30);
constexpr DWORD CR_BK = RGB(200, 210, 220);

// Distinct values, so that a margin used for the other axis shows.
constexpr short CX_CHAR = 8;
constexpr short CY_LINE = 18;
constexpr short X_MARGIN = 4;
constexpr short Y_MARGIN = 5;

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; i++) out += s;
  return out;
}

// A full row: the text, then spaces to column 79.
std::string Line(const std::string& text) {
  return text + std::string(SCREEN_COLS - text.size(), ' ');
}

// Fills row iRow (from 0) with 80 copies of ch and returns to the top left.
std::string FillRow(int iRow, char ch) {
  return "\033[" + std::to_string(iRow + 1) + ";1H" +
         std::string(SCREEN_COLS, ch) + "\033[1;1H";
}

int CellX(int iCol) { return X_MARGIN + iCol * CX_CHAR; }
int CellY(int iRow) { return Y_MARGIN + iRow * CY_LINE; }

// The expected call in normal video. Reverse below differs only in the order of the last two
// values, text colour and background colour.
TextOutCall Normal(int x, int y, const std::string& text) {
  return {HDC_TERM, x, y, text, CR_TEXT, CR_BK};
}
TextOutCall Reverse(int x, int y, const std::string& text) {
  return {HDC_TERM, x, y, text, CR_BK, CR_TEXT};
}

// One call of 80 spaces for each row, top to bottom. The y has no Y_MARGIN while the x has its
// margin: row 24 is expected at 24 * 18 = 432, where its text would be drawn at 437.
std::vector<TextOutCall> ClearDrawing() {
  std::vector<TextOutCall> calls;
  for (int iRow = 0; iRow < SCREEN_ROWS; iRow++)
    calls.push_back(
        Normal(X_MARGIN, iRow * CY_LINE, std::string(SCREEN_COLS, ' ')));
  return calls;
}

class TermScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    cxChar = CX_CHAR;
    cyLine = CY_LINE;
    xMargin = X_MARGIN;
    yMargin = Y_MARGIN;
    crText = CR_TEXT;
    crBk = CR_BK;
    hdcTerm = HDC_TERM;
    TermResetScreen();
    // Comes last, so that a test starts with an empty record and with the context in the normal
    // colours.
    ResetRecordedGdi(crText, crBk);
  }

  static void Feed(const std::string& bytes) {
    // The cast keeps bytes from 0x80 up positive where char is signed. The loop goes by length, so
    // a NUL inside the string is fed too.
    for (char ch : bytes) TermProcessChar((BYTE)ch);
  }

  // Feeds the setup, forgets its drawing, then feeds the input.
  static void Run(const std::string& setup, const std::string& input) {
    Feed(setup);
    // The current colours are handed back to the recorder. After a setup of "\033[7m" the context
    // therefore stays reversed, and the input's first character is still recorded with swapped
    // colours.
    ResetRecordedGdi(recorded.crText, recorded.crBk);
    Feed(input);
  }

  static std::string Row(int iRow) {
    // Built by length, so control codes and NULs in a row are compared like other characters and
    // no terminator is needed.
    return std::string(achScreen[iRow], SCREEN_COLS);
  }

  static void ExpectConsistent() {
    // A null pointer means that no invariant is broken; otherwise the returned text shows in the
    // failure. The ASSERT leaves only this helper, so a caller that must stop has to check for the
    // fatal failure itself.
    ASSERT_STREQ(BrokenScreenInvariant(), nullptr);
  }

  // Rows not in `rows` must be blank.
  static void ExpectScreen(const std::map<int, std::string>& rows) {
    for (int iRow = 0; iRow < SCREEN_ROWS; iRow++) {
      auto it = rows.find(iRow);
      EXPECT_EQ(Row(iRow), it == rows.end() ? Line("") : it->second)
          << "row " << iRow;
    }
  }
};

// Host positions count from 1 and the expected ones from 0: "\033[12;40H" ends at 11, 39.
// Parameters are 16 bits wide, so 65537;65546 wraps to 1;10 and ends at 0, 9, while 65535 wraps to
// -1, the value of an absent parameter. Line feed turns back to the top after row 23, so 24 of
// them from row 0 end at row 0 again; the cases reach row 24 by an absolute position or by moving
// up from the top.
struct CursorCase {
  const char* pszName;
  std::string setup;
  std::string input;
  short nRowAfter;
  short nColAfter;
};

// GoogleTest finds this overload by the argument's type and prints the case's name instead of the
// bytes of the struct.
void PrintTo(const CursorCase& c, std::ostream* os) { *os << c.pszName; }

// Sequences that only move the cursor, or are dropped: nothing is stored or
// drawn, and the machine is back in the ground state.
const CursorCase aCursorCases[] = {
    {"RowAndColumn", "", "\033[12;40H", 11, 39},
    {"RowAndColumnWithF", "", "\033[12;40f", 11, 39},
    {"ZeroParametersMeanFirstCell", "\033[5;5H", "\033[0;0H", 0, 0},
    {"FWithoutParametersHomes", "\033[5;5H", "\033[f", 0, 0},
    {"RowOnlyForgetsEarlierColumn", "\033[3;9H", "\033[5H", 4, 0},
    {"RowOnlyWithF", "\033[3;9H", "\033[5f", 4, 0},
    {"HWithoutNumberDoesNothing", "\033[3;9H", "\033[H", 2, 8},
    {"ThirdParameterIgnored", "", "\033[2;3;4H", 1, 2},
    {"PastLastRowAndColumnClamped", "", "\033[26;81H", 24, 79},
    {"HugeParametersClamped", "", "\033[30000;30000H", 24, 79},
    {"MaxWordWrapsToAbsent", "\033[3;9H", "\033[65535;65535H", 0, 0},
    {"ParametersWrapIn16Bits", "", "\033[65537;65546H", 0, 9},
    {"NegativeAfterWrapMeansFirst", "\033[3;9H", "\033[32768;40000H", 0, 0},
    {"LineFeedKeepsColumn", "\033[1;10H", "\n", 1, 9},
    {"TwentyThreeLineFeeds", "", Repeat("\n", 23), 23, 0},
    {"TwentyFourLineFeedsBackToTop", "", Repeat("\n", 24), 0, 0},
    {"LineFeedFromLastRowToTop", "\033[25;1H", "\n", 0, 0},
    {"Up", "\033[4;2H", "\033[A", 2, 1},
    {"UpFromTopToLastRow", "\033[1;7H", "\033[A", 24, 6},
    {"UpWithNumberDropped", "\033[4;2H", "\033[2A", 3, 1},
    {"Right", "", "\033[C", 0, 1},
    {"RightAtLastColumnStays", "\033[1;80H", "\033[C", 0, 79},
    {"RightWithNumberDropped", "", "\033[5C", 0, 0},
    {"Backspace", "\033[1;6H", "\b", 0, 4},
    {"BackspaceAtFirstColumnStays", "", "\b", 0, 0},
    {"CarriageReturn", "\033[3;6H", "\r", 2, 0},
    {"EscEscStaysInEscape", "", "\033\033[3;4H", 2, 3},
    {"ByteAfterEscSwallowed", "\033[2;2H", "\033x", 1, 1},
    {"ByteAfterCsiSwallowed", "\033[2;2H", "\033[x", 1, 1},
    {"ByteAfterNumberSwallowed", "\033[2;2H", "\033[3x", 1, 1},
    {"ByteAfterSemicolonSwallowed", "\033[2;2H", "\033[3;x", 1, 1},
    {"EscInsideSequenceSwallowed", "\033[2;2H", "\033[3\033", 1, 1},
    {"EraseWithNumberDropped", "\033[2;2H", "\033[1K", 1, 1},
    {"NulAndDeleteIgnored", "\033[2;2H", "\0\x7f"s, 1, 1},
};

// The parameter comes in through WithParamInterface because TermScreen already derives from Test;
// TestWithParam would add a second Test base.
class TermCursor : public TermScreen,
                   public ::testing::WithParamInterface<CursorCase> {};

TEST_P(TermCursor, MovesWithoutDrawing) {
  const CursorCase& c = GetParam();
  Run(c.setup, c.input);
  EXPECT_EQ(nRow, c.nRowAfter);
  EXPECT_EQ(nCol, c.nColAfter);
  ExpectConsistent();
  // A sequence that is dropped must also be over: a state left in the middle would swallow the
  // next character the host sends.
  EXPECT_EQ(pState, ST_GROUND);
  ExpectScreen({});
  EXPECT_TRUE(recorded.textOuts.empty());
}

// The names become part of the test names, so they must be unique within the table and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Sequences, TermCursor,
                         ::testing::ValuesIn(aCursorCases),
                         [](const auto& info) { return info.param.pszName; });

struct ScreenCase {
  const char* pszName;
  std::string setup;
  std::string input;
  std::map<int, std::string> rows;  // rows that are not blank
  short nRowAfter;
  short nColAfter;
};

void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.pszName; }

// Must stay above aScreenCases, which uses it while being initialised; objects in one source file
// are initialised in the order of their definitions.
const std::string ROW_OF_Z = std::string(SCREEN_COLS, 'z');

// Line feed blanks the new row only when the byte just before it was a carriage return, so a NUL
// between the two keeps the row's old text. In ThousandSemicolons the first semicolon is part of
// the sequence and the second breaks it off. The other 998 are text; they fill the row and then
// overwrite column 79, where the final H ends up.
const ScreenCase aScreenCases[] = {
    {"Text", "", "Hello", {{0, Line("Hello")}}, 0, 5},
    {"CrLfBlanksNewLine",
     FillRow(1, 'z'),
     "A\r\nB",
     {{0, Line("A")}, {1, Line("B")}},
     1,
     1},
    {"BareLfKeepsNewLine",
     FillRow(1, 'z'),
     "A\nB",
     {{0, Line("A")}, {1, "zB" + ROW_OF_Z.substr(2)}},
     1,
     2},
    {"CrNulLfKeepsNewLine",
     FillRow(1, 'z'),
     "A\r\0\nB"s,
     {{0, Line("A")}, {1, "B" + ROW_OF_Z.substr(1)}},
     1,
     1},
    {"EraseToEndOfLine",
     FillRow(0, 'z'),
     "\033[1;6H\033[K",
     {{0, Line("zzzzz")}},
     0,
     5},
    {"ClearScreen",
     FillRow(0, 'z') + FillRow(24, 'y') + "\033[9;9H",
     "\033[J",
     {},
     0,
     0},
    {"ClearScreenWithNumber",
     FillRow(3, 'z') + "\033[9;9H",
     "\033[2J",
     {},
     0,
     0},
    {"ClearAfterEscEsc", FillRow(3, 'z'), "\033\033[J", {}, 0, 0},
    {"OtherControlsStored", "", "a\tb\a", {{0, Line("a\tb\a")}}, 0, 4},
    {"NoWrapAtEndOfLine",
     "",
     std::string(100, 'x'),
     {{0, std::string(80, 'x')}},
     0,
     79},
    {"LastColumnOverwritten",
     "",
     "\033[1;80Hab",
     {{0, std::string(79, ' ') + "b"}},
     0,
     79},
    {"ClampedPositionPrints",
     "",
     "\033[99;99HZ",
     {{24, std::string(79, ' ') + "Z"}},
     24,
     79},
    {"SemicolonAfterCsiBreaksOff", "", "\033[;5H", {{0, Line("5H")}}, 0, 2},
    {"RightWithNumberSwallowsC", "", "\033[5CX", {{0, Line("X")}}, 0, 1},
    {"ThousandSemicolons",
     "",
     "\033[1" + std::string(1000, ';') + "H",
     {{0, std::string(79, ';') + "H"}},
     0,
     79},
};

class TermContents : public TermScreen,
                     public ::testing::WithParamInterface<ScreenCase> {};

// Checks contents and cursor together, because text at the right edge is a matter of both: the
// cursor stays at column 79, and each further character replaces the one stored there.
TEST_P(TermContents, StoresTheScreen) {
  const ScreenCase& c = GetParam();
  Run(c.setup, c.input);
  ExpectScreen(c.rows);
  EXPECT_EQ(nRow, c.nRowAfter);
  EXPECT_EQ(nCol, c.nColAfter);
  ExpectConsistent();
}

INSTANTIATE_TEST_SUITE_P(Sequences, TermContents,
                         ::testing::ValuesIn(aScreenCases),
                         [](const auto& info) { return info.param.pszName; });

// The calls are the complete list expected from the input, in order; drawing done by the setup is
// not part of it.
struct DrawingCase {
  const char* pszName;
  std::string setup;
  std::string input;
  std::vector<TextOutCall> calls;
  short fReverseAfter;
};

void PrintTo(const DrawingCase& c, std::ostream* os) { *os << c.pszName; }

// Takes the first list by value, so it can append to its own copy and return that.
std::vector<TextOutCall> Concat(std::vector<TextOutCall> a,
                                const std::vector<TextOutCall>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Only the first parameter of m counts: "\033[1;0m" turns reverse on, "\033[0;7m" turns it off. An
// erase draws the rest of the row in one call, 75 spaces from column 5. A clear ends reverse
// before drawing, so its blank rows and the text after them are in the normal colours.
const DrawingCase aDrawingCases[] = {
    {"CharactersAtTheirCells",
     "\033[3;4H",
     "AB",
     {Normal(CellX(3), CellY(2), "A"), Normal(CellX(4), CellY(2), "B")},
     0},
    {"ReverseSwapsColours",
     "",
     "\033[7mAB",
     {Reverse(CellX(0), CellY(0), "A"), Reverse(CellX(1), CellY(0), "B")},
     1},
    {"AnyPositiveFirstParameterReverses",
     "",
     "\033[1;0mA",
     {Reverse(CellX(0), CellY(0), "A")},
     1},
    {"MWithoutNumberEndsReverse",
     "\033[7m",
     "A\033[mB",
     {Reverse(CellX(0), CellY(0), "A"), Normal(CellX(1), CellY(0), "B")},
     0},
    {"ZeroEndsReverse",
     "\033[7m",
     "A\033[0;7mB",
     {Reverse(CellX(0), CellY(0), "A"), Normal(CellX(1), CellY(0), "B")},
     0},
    {"ClearEndsReverseAndDrawsFromTopEdge", "\033[7m\033[5;5H", "\033[JB",
     Concat(ClearDrawing(), {Normal(CellX(0), CellY(0), "B")}), 0},
    {"EraseDrawsRowTail",
     "\033[7m\033[2;6H",
     "\033[K",
     {Reverse(CellX(5), CellY(1), std::string(75, ' '))},
     1},
    {"CrLfDrawsBlankLine",
     "\033[3;5H",
     "A\r\n",
     {Normal(CellX(4), CellY(2), "A"),
      Normal(CellX(0), CellY(3), std::string(80, ' '))},
     0},
    {"CrLfToTopDrawsRowZero",
     "\033[24;1H",
     "\r\n",
     {Normal(CellX(0), CellY(0), std::string(80, ' '))},
     0},
    {"LastColumnDrawnInPlace",
     "\033[1;79H",
     "abc",
     {Normal(CellX(78), CellY(0), "a"), Normal(CellX(79), CellY(0), "b"),
      Normal(CellX(79), CellY(0), "c")},
     0},
    {"ReverseOnlyWhileOn",
     "",
     "\033[7m\033[1;1H\033[K\033[mA",
     {Reverse(CellX(0), CellY(0), std::string(80, ' ')),
      Normal(CellX(0), CellY(0), "A")},
     0},
};

class TermDrawing : public TermScreen,
                    public ::testing::WithParamInterface<DrawingCase> {};

TEST_P(TermDrawing, DrawsOnTheContext) {
  const DrawingCase& c = GetParam();
  Run(c.setup, c.input);
  // Compares the whole list, so an extra, missing or reordered call fails as well as a wrong
  // position or colour.
  EXPECT_EQ(recorded.textOuts, c.calls);
  EXPECT_EQ(fReverse, c.fReverseAfter);
  ExpectConsistent();
}

INSTANTIATE_TEST_SUITE_P(Sequences, TermDrawing,
                         ::testing::ValuesIn(aDrawingCases),
                         [](const auto& info) { return info.param.pszName; });

TEST_F(TermScreen, ReverseVideoIsNotStored) {
  Feed("\033[7mAB\033[m");
  EXPECT_EQ(Row(0), Line("AB"));
}

TEST_F(TermScreen, StateAfterEachByte) {
  const struct {
    std::string input;
    const STATEENTRY* pStateAfter;
  } aCases[] = {
      {"", ST_GROUND},       {"\033", ST_ESCAPE},     {"\033\033", ST_ESCAPE},
      {"\033[", ST_CSI},     {"\033[1", ST_NUMBER},   {"\033[12", ST_NUMBER},
      {"\033[1;", ST_PARAM}, {"\033[1;2", ST_NUMBER}, {"\033[1;;", ST_GROUND},
      {"\033[J", ST_GROUND}, {"\033[1m", ST_GROUND},  {"\033a", ST_GROUND},
  };
  for (const auto& c : aCases) {
    // Several inputs stop in the middle of a sequence, so each case has to start from the ground
    // state again.
    pState = ST_GROUND;
    Feed(c.input);
    EXPECT_EQ(pState, c.pStateAfter) << c.input.substr(1);
  }
}

// A NUL changes neither screen nor cursor but still counts as the last byte, and this is why
// carriage return, NUL, line feed is not taken for a plain pair.
TEST_F(TermScreen, LastByteIsRemembered) {
  Feed("A\0"s);
  EXPECT_EQ(chLast, 0);
  Feed("\033[");
  EXPECT_EQ(chLast, '[');
}

TEST_F(TermScreen, ParametersPastTheTenthAreNotStored) {
  // Sends 1002 parameters. Row 3 and column 4 must survive as 2 and 3, the remaining slots hold 7,
  // and iParam stops at NUM_PARAMS instead of counting on past the array.
  Feed("\033[3;4" + Repeat(";7", 1000) + "H");
  EXPECT_EQ(nRow, 2);
  EXPECT_EQ(nCol, 3);
  EXPECT_EQ(iParam, NUM_PARAMS);
  for (int i = 2; i < NUM_PARAMS; i++) EXPECT_EQ(anParams[i], 7) << i;
  ExpectConsistent();
  ExpectScreen({});
}

// The -1 marks an absent number. From the third slot on, a number from an earlier sequence can
// remain, so code that reads those slots must first know that the current sequence has set them.
TEST_F(TermScreen, EscapeResetsOnlyTheFirstTwoParameters) {
  Feed("\033[1;2;3;4H\033");
  EXPECT_EQ(anParams[0], -1);
  EXPECT_EQ(anParams[1], -1);
  EXPECT_EQ(anParams[2], 3);
  EXPECT_EQ(iParam, 0);
}

TEST_F(TermScreen, CaretSitsOnTheBottomOfTheCell) {
  Feed("\033[3;5H");
  TermSetCaretPos();
  // With these metrics x is 4 + 4 * 8 = 36 and y is 5 + 2 * 18 + 18 - 3 = 56, three pixels above
  // the lower edge of the cell.
  EXPECT_EQ(recorded.xCaretSet, X_MARGIN + 4 * CX_CHAR);
  EXPECT_EQ(recorded.yCaretSet, Y_MARGIN + 2 * CY_LINE + CY_LINE - 3);
}

TEST_F(TermScreen, ColourSwitches) {
  TermReverseColors();
  EXPECT_EQ(recorded.crText, CR_BK);
  EXPECT_EQ(recorded.crBk, CR_TEXT);
  TermNormalColors();
  EXPECT_EQ(recorded.crText, CR_TEXT);
  EXPECT_EQ(recorded.crBk, CR_BK);
}

// The interpreter looks a byte's entry up instead of walking the state's
// list; the state it goes to must be the one the walk finds, for every state
// and byte value.
TEST_F(TermScreen, NextStateIsTheOneTheListWalkFinds) {
  const STATEENTRY* apStates[] = {ST_GROUND, ST_ESCAPE, ST_CSI, ST_NUMBER,
                                  ST_PARAM};
  for (const STATEENTRY* pFrom : apStates) {
    for (int ch = 0; ch < 256; ch++) {
      const BYTE chClass = ClassifyChar((BYTE)ch);
      const STATEENTRY* pEntry = pFrom;
      while (pEntry->chMatch != 0 && pEntry->chMatch != chClass) pEntry++;
      // Set again for each byte, because the byte before has moved the machine on.
      pState = pFrom;
      TermProcessChar((BYTE)ch);
      EXPECT_EQ(pState, pEntry->pNext)
          << "state " << (pFrom - ST_GROUND) << ", byte " << ch;
    }
  }
}

// What a read of the line brings is fed in one call; that must leave the
// screen, the cursor, the interpreter and the drawing as the bytes' low 7
// bits fed one by one do, wherever the reads cut the sequences.
TEST_F(TermScreen, ARunFedInOneCallActsAsItsBytesOneByOne) {
  // The seed is fixed so that a failure can be repeated. ESC and [ appear twice in the alphabet to
  // start more sequences, and its last five bytes have the high bit set: without it they are ESC,
  // [, 0, H and m.
  std::mt19937 rng(99);
  const std::string alphabet =
      "\033\033[[;;0123456789HfJKCAmxy \r\n\b\x7f\x9b\xdb\xb0\xc8\xed";
  std::uniform_int_distribution<size_t> pick(0, alphabet.size() - 1);
  std::string bytes;
  for (int i = 0; i < 20000; i++) bytes += alphabet[pick(rng)];

  // Copies of the globals, since the next run overwrites them.
  struct Snapshot {
    std::string screen;
    short nRow, nCol, xCaret, yCaret, fReverse, iParam, anParams[NUM_PARAMS];
    const STATEENTRY* pState;
    BYTE chLast;
    std::vector<TextOutCall> drawing;
  };
  auto snap = [] {
    Snapshot s{std::string(&achScreen[0][0], sizeof achScreen),
               nRow,
               nCol,
               xCaret,
               yCaret,
               fReverse,
               iParam,
               {},
               pState,
               chLast,
               recorded.textOuts};
    // The array member is left zeroed in the braces above and filled here, as an array cannot be
    // initialised from another array.
    std::memcpy(s.anParams, anParams, sizeof anParams);
    return s;
  };
  // The reference run starts from the state that SetUp left, so the loop below must restore that
  // same state before each of its runs.
  for (char ch : bytes) TermProcessChar((BYTE)(ch & 0x7F));
  const Snapshot expected = snap();

  // The small sizes cut sequences and pairs of carriage return and line feed at many places; the
  // last size passes everything in one call.
  for (size_t cbRead :
       {size_t(1), size_t(2), size_t(5), size_t(4096), bytes.size()}) {
    SCOPED_TRACE(cbRead);
    TermResetScreen();
    ResetRecordedGdi(CR_TEXT, CR_BK);
    // The last read is usually shorter: with 4096 the fifth call gets the remaining 20000 - 16384
    // = 3616 bytes.
    for (size_t at = 0; at < bytes.size(); at += cbRead)
      TermProcessBytes(bytes.data() + at,
                       (int)std::min(cbRead, bytes.size() - at));
    const Snapshot got = snap();
    EXPECT_EQ(got.screen, expected.screen);
    EXPECT_EQ(got.nRow, expected.nRow);
    EXPECT_EQ(got.nCol, expected.nCol);
    EXPECT_EQ(got.xCaret, expected.xCaret);
    EXPECT_EQ(got.yCaret, expected.yCaret);
    EXPECT_EQ(got.fReverse, expected.fReverse);
    EXPECT_EQ(got.iParam, expected.iParam);
    EXPECT_EQ(
        0, std::memcmp(got.anParams, expected.anParams, sizeof got.anParams));
    EXPECT_EQ(got.pState, expected.pState);
    EXPECT_EQ(got.chLast, expected.chLast);
    EXPECT_TRUE(got.drawing == expected.drawing) << "the drawing differs";
  }
}

TEST_F(TermScreen, ClassifyChar) {
  for (int ch = 0; ch < 0x80; ch++) {
    BYTE chClass = ClassifyChar((BYTE)ch);
    // The ten digits share the class 0x80, which no 7-bit character has, so one list entry can
    // match them all without clashing with a real character.
    EXPECT_EQ(chClass, (ch >= '0' && ch <= '9') ? 0x80 : ch) << ch;
  }
}

// Random streams keep every invariant after every byte, and every drawing
// stays inside the 80 x 25 cells plus the margins.
struct StreamCase {
  const char* pszName;
  std::vector<BYTE> alphabet;
};

void PrintTo(const StreamCase& c, std::ostream* os) { *os << c.pszName; }

class TermRandom : public TermScreen,
                   public ::testing::WithParamInterface<StreamCase> {};

TEST_P(TermRandom, KeepsInvariants) {
  const std::vector<BYTE>& alphabet = GetParam().alphabet;
  std::mt19937 rng(1234);
  std::uniform_int_distribution<size_t> pick(0, alphabet.size() - 1);
  // The window is 8 + 80 * 8 = 648 wide and 10 + 25 * 18 = 460 high. A full row ends at x = 644
  // and the last row at y = 455, both inside.
  const int cxWindow = 2 * X_MARGIN + SCREEN_COLS * CX_CHAR;
  const int cyWindow = 2 * Y_MARGIN + SCREEN_ROWS * CY_LINE;
  for (int i = 0; i < 500000; i++) {
    // Emptied before each byte, so the calls checked below belong to that byte alone and the
    // record does not grow over the run. The colours are carried over, since reverse may be on.
    ResetRecordedGdi(recorded.crText, recorded.crBk);
    TermProcessChar(alphabet[pick(rng)]);
    // Stops at the first byte that breaks an invariant; without this wrapper the ASSERT inside the
    // helper would not end the loop.
    ASSERT_NO_FATAL_FAILURE(ExpectConsistent()) << "byte " << i;
    for (const TextOutCall& call : recorded.textOuts) {
      ASSERT_GE(call.x, 0);
      ASSERT_GE(call.y, 0);
      ASSERT_LE(call.x + (int)call.text.size() * CX_CHAR, cxWindow);
      ASSERT_LE(call.y + CY_LINE, cyWindow);
    }
  }
}

std::vector<BYTE> AllBytes() {
  std::vector<BYTE> bytes;
  // The counter is an int because a BYTE would wrap from 255 to 0 and the loop would not end.
  for (int ch = 0; ch < 256; ch++) bytes.push_back((BYTE)ch);
  return bytes;
}

// Mostly the bytes the machine reacts to, so that long sequences occur.
std::vector<BYTE> SequenceBytes() {
  // Repeated characters are drawn more often: ESC three times as often as H, for example.
  std::string s = "\033\033\033[[[;;;0123456789999HfJKCAmx\r\n\b\x7f";
  std::vector<BYTE> bytes(s.begin(), s.end());
  // Added on its own, because a NUL inside the literal would end the string there.
  bytes.push_back(0);
  return bytes;
}

INSTANTIATE_TEST_SUITE_P(Streams, TermRandom,
                         ::testing::Values(StreamCase{"AllBytes", AllBytes()},
                                           StreamCase{"SequenceBytes",
                                                      SequenceBytes()}),
                         [](const auto& info) { return info.param.pszName; });

}  // namespace

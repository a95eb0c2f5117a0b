// The edit control's text model: line index, columns, caret, selection,
// editing and scrolling, without a window.
#include "user/controls/edit_text.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace wpl::edit {
namespace {

using Move = EditText::Move;

// The constructor's true makes the model multi-line. Tests of a single-line field construct
// EditText with false themselves.
EditText MultiLine(std::string_view text) {
  EditText t(true);
  t.SetText(text);
  return t;
}

// Every line as its text, breaks left out.
std::vector<std::string> Lines(const EditText& t) {
  // The text is cut by the model's own index, so a wrong LineCount, LineStart or LineLength shows
  // up as a wrong string.
  std::vector<std::string> lines;
  for (int i = 0; i < t.LineCount(); ++i)
    lines.push_back(t.Text().substr(t.LineStart(i), t.LineLength(i)));
  return lines;
}

std::string Text24000() {
  std::string s;
  for (int i = 0; s.size() < 24000; ++i)
    s += "Line " + std::to_string(i) + "\twith a tab and some words\r\n";
  s.resize(24000);
  return s;
}

struct LinesCase {
  const char* name;
  std::string text;
  std::vector<std::string> lines;
};

TEST(EditTextLines, SplitAtLineFeeds) {
  // A line feed ends a line, and one CR directly before it belongs to the break. That is why
  // "a\r\r\nb" keeps its first CR as text. A break at the end opens one more, empty line, and an
  // empty text still has one line.
  const LinesCase cases[] = {
      {"empty", "", {""}},
      {"one line", "one", {"one"}},
      {"CR LF", "a\r\nb", {"a", "b"}},
      {"bare LF", "a\nb", {"a", "b"}},
      {"mixed", "a\r\nb\nc", {"a", "b", "c"}},
      {"trailing break", "a\r\n", {"a", ""}},
      {"only breaks", "\r\n\r\n", {"", "", ""}},
      {"bare CR is a byte", "a\rb", {"a\rb"}},
      {"CR before CR LF", "a\r\r\nb", {"a\r", "b"}},
      {"control and high bytes",
       "\x01\x80\xff\n\x1b",
       {"\x01\x80\xff", "\x1b"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Lines(MultiLine(c.text)), c.lines);
  }
}

TEST(EditTextLines, SingleLineKeepsBreaksAsBytes) {
  EditText t(false);
  t.SetText("a\r\nb\nc");
  ASSERT_EQ(t.LineCount(), 1);
  // All six bytes count, the CR and both line feeds among them.
  EXPECT_EQ(t.LineLength(0), 6u);
}

TEST(EditTextLines, LineFromOffset) {
  EditText t = MultiLine("ab\r\n\ncd");
  // offsets:            0 1 2 3 4 5 6 7
  const int expected[] = {0, 0, 0, 0, 1, 2, 2, 2};
  for (size_t off = 0; off < std::size(expected); ++off)
    EXPECT_EQ(t.LineFromOffset(off), expected[off]) << "offset " << off;
}

TEST(EditTextLines, TextOf24000Bytes) {
  std::string s = Text24000();
  EditText t = MultiLine(s);
  int breaks = 0;
  for (char ch : s) breaks += ch == '\n';
  // The text ends without a break, but the part after the last one is still a line, hence the one
  // more.
  ASSERT_EQ(t.LineCount(), breaks + 1);
  int last = t.LineCount() - 1;
  EXPECT_EQ(t.LineEnd(last), s.size());
  EXPECT_EQ(s.substr(t.LineStart(1), 7), "Line 1\t");
}

// The column is counted in cells from the start of the line that holds the offset, not from the
// start of the text.
struct ColumnCase {
  std::string text;
  size_t offset;
  int column;
};

TEST(EditTextColumns, TabsReachTheNextMultipleOfEight) {
  const ColumnCase cases[] = {
      {"abc", 3, 3},        {"\tx", 1, 8},          {"\tx", 2, 9},
      {"1234567\tx", 8, 8}, {"12345678\tx", 9, 16}, {"a\t\tb", 3, 16},
      {"ab\r\n\tc", 5, 8},  {"a\rb", 3, 3},
  };
  for (const auto& c : cases)
    EXPECT_EQ(MultiLine(c.text).ColumnOfOffset(c.offset), c.column)
        << c.text << " @" << c.offset;
}

TEST(EditTextColumns, OffsetAtColumnTakesTheNearestBoundary) {
  // 'a' [0,1) 'b' [1,2) tab [2,8) 'c' [8,9) on line 0, "xy" on line 1.
  EditText t = MultiLine("ab\tc\r\nxy");
  const struct {
    int line, column;
    size_t offset;
  } cases[] = {
      {0, 0, 0}, {0, 2, 2},  {0, 4, 2}, {0, 5, 3}, {0, 8, 3},
      {0, 9, 4}, {0, 40, 4}, {1, 1, 7}, {1, 9, 8},
  };
  for (const auto& c : cases)
    EXPECT_EQ(t.OffsetAtColumn(c.line, c.column), c.offset)
        << "line " << c.line << " column " << c.column;
}

TEST(EditTextColumns, WidestLineFollowsEdits) {
  EditText t = MultiLine("ab\r\n\tx\r\nc");
  // The second line is widest: its tab takes eight columns and the "x" one.
  EXPECT_EQ(t.MaxLineWidth(), 9);
  t.SetSelection(4, 5);  // the tab
  t.ReplaceSelection("");
  // With the tab gone "ab" is the widest line, so the width has to shrink as well as grow.
  EXPECT_EQ(t.MaxLineWidth(), 2);
}

TEST(EditTextColumns, AppendCellsExpandsTabsAndClips) {
  EditText t = MultiLine("a\tb\x80\r\nnext");
  // The line has ten cells: "a" in 0, the tab's blanks in 1 to 7, "b" in 8 and the high byte in 9.
  // Six cells from 3 are thus five blanks and "b". The range may begin inside a tab, and from cell
  // 10 on nothing is added.
  const struct {
    int first, count;
    std::string cells;
  } cases[] = {
      {0, 80, "a       b\x80"},
      {3, 6, "     b"},
      {8, 1, "b"},
      {10, 5, ""},
      {0, 0, ""},
  };
  for (const auto& c : cases) {
    std::string out;
    t.AppendCells(0, c.first, c.count, &out);
    EXPECT_EQ(out, c.cells) << c.first << "+" << c.count;
  }
}

// The anchor is the fixed end of the selection and the caret the moving one, so the anchor may be
// the larger of the two.
struct MoveCase {
  const char* name;
  size_t anchor, caret;
  Move move;
  bool extend;
  size_t newAnchor, newCaret;
};

TEST(EditTextCaret, Moves) {
  // Lines: "ab" [0,2) CR LF, "cd" [4,6) LF, "efgh" [7,11).
  const std::string text = "ab\r\ncd\nefgh";
  // CR LF is crossed as one step, so the caret goes from 4 to 2 and never stops at 3. Without
  // extend, Left and Right only collapse a selection to the end on their side. Going up from
  // offset 9, column 2 of "efgh", leads to offset 6, column 2 of "cd".
  const MoveCase cases[] = {
      {"left within a line", 1, 1, Move::Left, false, 0, 0},
      {"left at the start", 0, 0, Move::Left, false, 0, 0},
      {"left over CR LF", 4, 4, Move::Left, false, 2, 2},
      {"left over bare LF", 7, 7, Move::Left, false, 6, 6},
      {"right over CR LF", 2, 2, Move::Right, false, 4, 4},
      {"right at the end", 11, 11, Move::Right, false, 11, 11},
      {"left collapses a selection to its start", 1, 5, Move::Left, false, 1,
       1},
      {"right collapses a selection to its end", 5, 1, Move::Right, false, 5,
       5},
      {"shift+left grows", 5, 5, Move::Left, true, 5, 4},
      {"shift+right over the break", 1, 2, Move::Right, true, 1, 4},
      {"home", 9, 9, Move::Home, false, 7, 7},
      {"end", 4, 4, Move::End, false, 6, 6},
      {"shift+end", 8, 8, Move::End, true, 8, 11},
      {"up keeps the column", 9, 9, Move::Up, false, 6, 6},
      {"up on the first line", 1, 1, Move::Up, false, 1, 1},
      {"down", 1, 1, Move::Down, false, 5, 5},
      {"down on the last line", 8, 8, Move::Down, false, 8, 8},
      {"shift+down", 0, 0, Move::Down, true, 0, 4},
      {"ctrl+home", 9, 9, Move::TextStart, false, 0, 0},
      {"ctrl+end", 1, 1, Move::TextEnd, false, 11, 11},
      {"ctrl+shift+end", 5, 5, Move::TextEnd, true, 5, 11},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EditText t = MultiLine(text);
    t.SetSelection(c.anchor, c.caret);
    // The 10 is the page height in lines, which has no effect here because no case moves by pages.
    t.MoveCaret(c.move, c.extend, 10);
    EXPECT_EQ(t.Anchor(), c.newAnchor);
    EXPECT_EQ(t.Caret(), c.newCaret);
  }
}

TEST(EditTextCaret, UpAndDownAimForTheColumnTheyStartedFrom) {
  EditText t = MultiLine("abcdef\r\nx\r\n\tabcdef");
  // Lines start at offsets 0, 8 and 11, so the caret begins in column 5 of the first one.
  t.SetSelection(5, 5);
  t.MoveCaret(Move::Down, false, 1);
  EXPECT_EQ(t.Caret(), 9u);  // the end of "x"
  t.MoveCaret(Move::Down, false, 1);
  EXPECT_EQ(t.Caret(), 12u);  // column 5 is past the middle of the tab
  // On the way back the short line "x" must not reduce the aim: the caret passes it and returns to
  // column 5.
  t.MoveCaret(Move::Up, false, 1);
  t.MoveCaret(Move::Up, false, 1);
  EXPECT_EQ(t.Caret(), 5u);
  // A horizontal move forgets the aim: column 3 is before the tab's middle.
  t.MoveCaret(Move::Left, false, 1);
  t.MoveCaret(Move::Left, false, 1);
  t.MoveCaret(Move::Down, false, 1);
  t.MoveCaret(Move::Down, false, 1);
  EXPECT_EQ(t.Caret(), 11u);
}

TEST(EditTextCaret, PagesMoveTheCaretAndTheView) {
  std::string s;
  for (int i = 0; i < 50; ++i) s += "line\r\n";
  EditText t = MultiLine(s);  // 51 lines
  // A page moves the caret and the first visible line by the same 20 lines.
  t.MoveCaret(Move::PageDown, false, 20);
  EXPECT_EQ(t.LineFromOffset(t.Caret()), 20);
  EXPECT_EQ(t.FirstLine(), 20);
  t.MoveCaret(Move::PageDown, true, 20);
  t.MoveCaret(Move::PageDown, true, 20);
  EXPECT_EQ(t.LineFromOffset(t.Caret()), 50);
  EXPECT_EQ(t.FirstLine(), 50);
  // Extending leaves the anchor where the first page ended.
  EXPECT_EQ(t.Anchor(), t.LineStart(20));
  t.MoveCaret(Move::PageUp, false, 20);
  EXPECT_EQ(t.LineFromOffset(t.Caret()), 30);
  EXPECT_EQ(t.FirstLine(), 30);
}

TEST(EditTextCaret, PlaceCaretClampsToTheText) {
  EditText t = MultiLine("ab\r\n\tc");
  const struct {
    int line, column;
    size_t caret;
  } cases[] = {{0, 1, 1}, {0, 99, 2}, {1, 7, 5}, {1, 3, 4},
               {5, 0, 4}, {-3, 1, 1}, {0, -4, 0}};
  for (const auto& c : cases) {
    t.PlaceCaret(c.line, c.column, false);
    EXPECT_EQ(t.Caret(), c.caret) << c.line << "," << c.column;
    EXPECT_FALSE(t.HasSelection());
  }
  // Placing without extending sets the anchor to offset 1, and the extending call then moves only
  // the caret, to the end of the text at 6.
  t.PlaceCaret(0, 1, false);
  t.PlaceCaret(1, 9, true);
  EXPECT_EQ(t.SelStart(), 1u);
  EXPECT_EQ(t.SelEnd(), 6u);
}

TEST(EditTextSelection, ClampsAndNeverSplitsABreak) {
  EditText t = MultiLine("a\r\nb");
  // Offset 2 lies between the CR and the LF and is moved back to 1, before the break, for the
  // anchor and the caret alike. Offsets past the end become 4, the text's length.
  const struct {
    size_t anchor, caret, newAnchor, newCaret;
  } cases[] = {
      {0, 99, 0, 4},
      {2, 2, 1, 1},
      {3, 2, 3, 1},
      {0xFFFF, 0, 4, 0},
  };
  for (const auto& c : cases) {
    t.SetSelection(c.anchor, c.caret);
    EXPECT_EQ(t.Anchor(), c.newAnchor);
    EXPECT_EQ(t.Caret(), c.newCaret);
  }
  t.SetSelection(0, 0xFFFF);
  EXPECT_EQ(t.SelStart(), 0u);
  EXPECT_EQ(t.SelEnd(), 4u);
}

TEST(EditTextSelection, SetTextResetsEverything) {
  EditText t = MultiLine("one\r\ntwo\r\nthree");
  // Selection and both scroll positions are moved away from zero first, so that the checks below
  // can tell a reset from a start value.
  t.SetSelection(2, 9);
  t.SetFirstLine(2);
  t.SetFirstColumn(3);
  t.SetText("new\r\ntext");
  EXPECT_EQ(t.Caret(), 0u);
  EXPECT_EQ(t.Anchor(), 0u);
  EXPECT_EQ(t.FirstLine(), 0);
  EXPECT_EQ(t.FirstColumn(), 0);
  EXPECT_EQ(Lines(t), (std::vector<std::string>{"new", "text"}));
}

// The inserted text matters for Insert alone. The changed flag is what the edit call returns, and
// it is false when there was nothing to remove or insert.
struct EditCase {
  const char* name;
  std::string text;
  size_t anchor, caret;
  enum { Insert, Backspace, Delete } op;
  std::string inserted;
  bool changed;
  std::string result;
  size_t newCaret;
};

TEST(EditTextEditing, TypingAndDeleting) {
  // In the last case deleting "X" brings a CR and an LF together, which makes them one break. The
  // caret would then stand inside it at 2, so it has to move back to 1.
  const EditCase cases[] = {
      {"type into the middle", "ac", 1, 1, EditCase::Insert, "b", true, "abc",
       2},
      {"type over a selection", "abcd", 1, 3, EditCase::Insert, "X", true,
       "aXd", 2},
      {"enter", "ab", 1, 1, EditCase::Insert, "\r\n", true, "a\r\nb", 3},
      {"nothing over nothing", "ab", 1, 1, EditCase::Insert, "", false, "ab",
       1},
      {"backspace", "abc", 2, 2, EditCase::Backspace, "", true, "ac", 1},
      {"backspace at the start", "abc", 0, 0, EditCase::Backspace, "", false,
       "abc", 0},
      {"backspace joins over CR LF", "a\r\nb", 3, 3, EditCase::Backspace, "",
       true, "ab", 1},
      {"backspace joins over LF", "a\nb", 2, 2, EditCase::Backspace, "", true,
       "ab", 1},
      {"backspace a selection", "abcd", 3, 1, EditCase::Backspace, "", true,
       "ad", 1},
      {"delete", "abc", 1, 1, EditCase::Delete, "", true, "ac", 1},
      {"delete at the end", "abc", 3, 3, EditCase::Delete, "", false, "abc", 3},
      {"delete joins over CR LF", "a\r\nb", 1, 1, EditCase::Delete, "", true,
       "ab", 1},
      {"delete a selection over lines", "ab\r\ncd", 1, 5, EditCase::Delete, "",
       true, "ad", 1},
      {"deleting what parts a CR from its LF", "a\rX\nb", 2, 2,
       EditCase::Delete, "", true, "a\r\nb", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EditText t = MultiLine(c.text);
    t.SetSelection(c.anchor, c.caret);
    bool changed = c.op == EditCase::Insert ? t.ReplaceSelection(c.inserted)
                   : c.op == EditCase::Backspace ? t.DeleteBackward()
                                                 : t.DeleteForward();
    EXPECT_EQ(changed, c.changed);
    EXPECT_EQ(t.Text(), c.result);
    EXPECT_EQ(t.Caret(), c.newCaret);
    EXPECT_FALSE(t.HasSelection());
  }
}

TEST(EditTextEditing, SingleLineDeletesBreakBytesOneByOne) {
  EditText t(false);
  // With no line breaks in this mode CR and LF are separate bytes: two backspaces remove "b" and
  // the LF and leave the CR.
  t.SetText("a\r\nb");
  t.SetSelection(4, 4);
  t.DeleteBackward();
  t.DeleteBackward();
  EXPECT_EQ(t.Text(), "a\r");
  EXPECT_EQ(t.Caret(), 2u);
}

// The line index kept up to date through edits must match one built afresh.
TEST(EditTextEditing, LineIndexSurvivesRandomEdits) {
  // A fixed seed repeats the same edits in each run, so a failing step number can be reproduced.
  std::mt19937 rng(7);
  // Lone CR and LF pieces are included so that edits can form a CR LF pair from two halves or push
  // one apart.
  const std::string pieces[] = {"",   "x",  "\r\n",      "\n",      "\r",
                                "ab", "\t", "a\r\nb\nc", "\r\n\r\n"};
  EditText t = MultiLine(Text24000().substr(0, 2000));
  for (int step = 0; step < 2000; ++step) {
    // The remainder runs up to and including Length(), so edits at the very end occur too, and the
    // two offsets may come in either order.
    size_t a = rng() % (t.Length() + 1), b = rng() % (t.Length() + 1);
    t.SetSelection(a, b);
    switch (rng() % 3) {
      case 0:
        t.ReplaceSelection(pieces[rng() % std::size(pieces)]);
        break;
      case 1:
        t.DeleteBackward();
        break;
      default:
        t.DeleteForward();
        break;
    }
    EditText fresh = MultiLine(t.Text());
    // Fatal checks, because the loop below asks both models for the same line numbers.
    ASSERT_EQ(t.LineCount(), fresh.LineCount()) << "step " << step;
    for (int i = 0; i < t.LineCount(); ++i) {
      ASSERT_EQ(t.LineStart(i), fresh.LineStart(i)) << "step " << step;
      ASSERT_EQ(t.LineEnd(i), fresh.LineEnd(i)) << "step " << step;
    }
    ASSERT_EQ(t.MaxLineWidth(), fresh.MaxLineWidth()) << "step " << step;
  }
}

TEST(EditTextScrolling, FirstLineAndColumnStayWithinTheText) {
  EditText t = MultiLine("abc\r\n\tdefgh\r\nx");  // 3 lines, widest 13
  // The last line may stand at the top of the view, so 2 is the limit for three lines. Negative
  // requests become 0.
  const struct {
    int requested, line;
  } lines[] = {{1, 1}, {2, 2}, {3, 2}, {100, 2}, {-1, 0}, {-32768, 0}};
  for (const auto& c : lines) {
    t.SetFirstLine(c.requested);
    EXPECT_EQ(t.FirstLine(), c.line) << c.requested;
  }
  // The limit is the full width of the widest line, eight columns of tab and five letters.
  const struct {
    int requested, column;
  } columns[] = {{4, 4}, {13, 13}, {14, 13}, {-2, 0}};
  for (const auto& c : columns) {
    t.SetFirstColumn(c.requested);
    EXPECT_EQ(t.FirstColumn(), c.column) << c.requested;
  }
}

TEST(EditTextScrolling, EmptyTextScrollsNowhere) {
  EditText t = MultiLine("");
  t.SetFirstLine(5);
  t.SetFirstColumn(5);
  EXPECT_EQ(t.FirstLine(), 0);
  EXPECT_EQ(t.FirstColumn(), 0);
}

TEST(EditTextScrolling, EditsThatShortenTheTextTakeTheViewWithThem) {
  const struct {
    const char* name;
    std::string text;
    int firstLine, firstColumn;
    bool fSelectAll;
    std::string replacement;  // typed over the selection; empty: Delete
    int newFirstLine, newFirstColumn;
  } cases[] = {
      {"LastCharacter", "x", 0, 1, false, "", 0, 0},
      {"AllLines", "a\nb", 1, 0, true, "", 0, 0},
      {"TypedOverAll", "abc\r\ndef\r\nghij", 2, 3, true, "z", 0, 1},
  };
  for (const auto& c : cases) {
    EditText t = MultiLine(c.text);
    t.SetFirstLine(c.firstLine);
    t.SetFirstColumn(c.firstColumn);
    // Otherwise the caret stays at offset 0, and Delete removes the first character.
    if (c.fSelectAll) t.SetSelection(0, c.text.size());
    if (c.replacement.empty())
      t.DeleteForward();
    else
      t.ReplaceSelection(c.replacement);
    EXPECT_EQ(t.FirstLine(), c.newFirstLine) << c.name;
    EXPECT_EQ(t.FirstColumn(), c.newFirstColumn) << c.name;
  }
}

TEST(EditTextScrolling, ScrollToCaretMovesTheViewAsLittleAsNeeded) {
  std::string s;
  for (int i = 0; i < 30; ++i) s += "0123456789012345678901234567890\r\n";
  EditText t = MultiLine(s);
  const struct {
    int firstLine, firstColumn, caretLine, caretColumn;
    int newFirstLine, newFirstColumn;
  } cases[] = {
      {0, 0, 5, 5, 0, 0},   // already visible
      {0, 0, 12, 0, 3, 0},  // below: the caret's line becomes the last
      {10, 0, 4, 0, 4, 0},  // above: it becomes the first
      {0, 0, 0, 25, 0, 6},  // right of the view
      {0, 10, 0, 2, 0, 2},  // left of it
  };
  for (const auto& c : cases) {
    t.SetFirstLine(c.firstLine);
    t.SetFirstColumn(c.firstColumn);
    t.PlaceCaret(c.caretLine, c.caretColumn, false);
    t.ScrollToCaret(10, 20);
    EXPECT_EQ(t.FirstLine(), c.newFirstLine);
    EXPECT_EQ(t.FirstColumn(), c.newFirstColumn);
  }
}

}  // namespace
}  // namespace wpl::edit

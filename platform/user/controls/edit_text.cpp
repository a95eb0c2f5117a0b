/*
 * Holds the text as one byte string beside a sorted index of line starts, and answers line and
 * column questions from the two. SetText builds the index from scratch; the editing methods all
 * end in Replace, which patches it in place. Caret moves are worked out as byte offsets and stored
 * through SetSelection, which snaps them and forgets the goal column. Columns are counted by
 * walking a line from its start, because a tab's width depends on where it stands. The widest line
 * is measured on demand and cached until the text changes.
 */
#include "user/controls/edit_text.h"

#include <algorithm>
#include <cstring>

namespace wpl::edit {

namespace {

// A tab at column 3 ends at 8, and one already at 8 ends at 16, so a tab is at least one cell
// wide.
int NextColumn(int column, char ch) {
  return ch == '\t' ? (column / kTabWidth + 1) * kTabWidth : column + 1;
}

}  // namespace

EditText::EditText(bool fMultiLine) : fMultiLine_(fMultiLine) {}

void EditText::SetText(std::string_view text) {
  text_.assign(text);
  // The first entry is 0 even for empty text, which is why LineCount never falls below one. A
  // final LF adds an empty last line.
  lineStarts_.assign(1, 0);
  if (fMultiLine_) {
    const char* p = text_.data();
    const char* end = p + text_.size();
    while (const void* lf = std::memchr(p, '\n', end - p)) {
      p = static_cast<const char*>(lf) + 1;
      lineStarts_.push_back(p - text_.data());
    }
  }
  caret_ = anchor_ = 0;
  goalColumn_ = -1;
  firstLine_ = firstColumn_ = 0;
  maxWidth_ = -1;
}

size_t EditText::LineEnd(int line) const {
  if (line + 1 >= LineCount()) return text_.size();
  size_t lf = lineStarts_[line + 1] - 1;
  // For "a\r\nb" the second line starts at 3, the LF is at 2 and the answer is 1. The first test
  // keeps an empty line from looking at the byte before its own start.
  return lf > lineStarts_[line] && text_[lf - 1] == '\r' ? lf - 1 : lf;
}

int EditText::LineFromOffset(size_t off) const {
  // Finds the first start beyond off and steps back one, so an offset equal to a line start
  // belongs to that line.
  auto it = std::upper_bound(lineStarts_.begin(), lineStarts_.end(), off);
  return static_cast<int>(it - lineStarts_.begin()) - 1;
}

int EditText::ColumnOfOffset(size_t off) const {
  size_t start = LineStart(LineFromOffset(off));
  int column = 0;
  for (size_t i = start; i < off; ++i) column = NextColumn(column, text_[i]);
  return column;
}

size_t EditText::OffsetAtColumn(int line, int column) const {
  size_t off = LineStart(line);
  size_t end = LineEnd(line);
  int left = 0;
  for (; off < end; ++off) {
    // With a tab over columns 0 to 8, column 3 gives the offset before it (6 < 8) and column 4 the
    // one after it.
    int right = NextColumn(left, text_[off]);
    // Past the middle of a cell, the boundary after it is nearer.
    if (2 * column < left + right) break;
    left = right;
  }
  return off;
}

int EditText::MaxLineWidth() const {
  if (maxWidth_ < 0) {
    maxWidth_ = 0;
    for (int line = 0; line < LineCount(); ++line)
      maxWidth_ = std::max(maxWidth_, LineWidth(line));
  }
  return maxWidth_;
}

void EditText::AppendCells(int line, int firstColumn, int count,
                           std::string* out) const {
  size_t end = LineEnd(line);
  int lastColumn = firstColumn + count;
  int column = 0;
  for (size_t i = LineStart(line); i < end && column < lastColumn; ++i) {
    char ch = text_[i];
    int next = NextColumn(column, ch);
    // Clips the character to the requested cells: a tab over columns 0 to 8 seen from column 3
    // gives five blanks.
    for (int c = std::max(column, firstColumn); c < std::min(next, lastColumn);
         ++c)
      out->push_back(ch == '\t' ? ' ' : ch);
    column = next;
  }
}

size_t EditText::Snap(size_t off) const {
  off = std::min(off, text_.size());
  // Between the CR and the LF of a line break: back to the line's end.
  if (fMultiLine_ && off > 0 && off < text_.size() && text_[off] == '\n' &&
      text_[off - 1] == '\r')
    --off;
  return off;
}

size_t EditText::StepLeft(size_t off) const {
  if (off == 0) return 0;
  int line = LineFromOffset(off);
  // Going to the previous line's end skips the whole break, be it LF or CR LF. Offset 0 has
  // returned already, so there is a previous line.
  if (off == LineStart(line)) return LineEnd(line - 1);
  return off - 1;
}

size_t EditText::StepRight(size_t off) const {
  if (off >= text_.size()) return text_.size();
  int line = LineFromOffset(off);
  if (off == LineEnd(line) && line + 1 < LineCount())
    return LineStart(line + 1);
  return off + 1;
}

void EditText::SetSelection(size_t anchor, size_t caret) {
  anchor_ = Snap(anchor);
  caret_ = Snap(caret);
  goalColumn_ = -1;
}

void EditText::Collapse(size_t off) { SetSelection(off, off); }

void EditText::MoveCaret(Move move, bool extend, int pageLines) {
  int line = LineFromOffset(caret_);
  bool vertical = move == Move::Up || move == Move::Down ||
                  move == Move::PageUp || move == Move::PageDown;
  // Vertical moves keep aiming for the column they began in: from column 10 through a 4-cell line,
  // the caret returns to column 10 on the next long line.
  int goal = goalColumn_ >= 0 ? goalColumn_ : ColumnOfOffset(caret_);
  size_t target = caret_;
  switch (move) {
    case Move::Left:
      target = HasSelection() && !extend ? SelStart() : StepLeft(caret_);
      break;
    case Move::Right:
      target = HasSelection() && !extend ? SelEnd() : StepRight(caret_);
      break;
    case Move::Up:
    case Move::Down:
    case Move::PageUp:
    case Move::PageDown: {
      int step =
          move == Move::Up || move == Move::Down ? 1 : std::max(1, pageLines);
      int delta = move == Move::Up || move == Move::PageUp ? -step : step;
      int newLine = std::clamp(line + delta, 0, LineCount() - 1);
      // Paging moves the view by the same distance as the caret, so the caret keeps its row unless
      // either is clamped.
      if (move == Move::PageUp || move == Move::PageDown)
        SetFirstLine(firstLine_ + delta);
      target = OffsetAtColumn(newLine, goal);
      break;
    }
    case Move::Home:
      target = LineStart(line);
      break;
    case Move::End:
      target = LineEnd(line);
      break;
    case Move::TextStart:
      target = 0;
      break;
    case Move::TextEnd:
      target = text_.size();
      break;
  }
  SetSelection(extend ? anchor_ : target, target);
  // Must follow SetSelection, which has just reset the goal.
  if (vertical) goalColumn_ = goal;
}

void EditText::PlaceCaret(int line, int column, bool extend) {
  line = std::clamp(line, 0, LineCount() - 1);
  size_t target = OffsetAtColumn(line, std::max(0, column));
  SetSelection(extend ? anchor_ : target, target);
}

// Expects start <= end, both within the text. The index has to be right again before the widths
// are measured below.
void EditText::Replace(size_t start, size_t end, std::string_view s) {
  text_.replace(start, end - start, s);
  if (fMultiLine_) {
    // Starts after a removed LF lie in (start, end]; later ones shift.
    auto first =
        std::upper_bound(lineStarts_.begin(), lineStarts_.end(), start);
    auto last = std::upper_bound(first, lineStarts_.end(), end);
    ptrdiff_t delta =
        static_cast<ptrdiff_t>(s.size()) - static_cast<ptrdiff_t>(end - start);
    // Done before the erase, which would invalidate these iterators. The added starts are at most
    // start + s.size() and the shifted ones lie beyond that, so the index stays sorted.
    for (auto it = last; it != lineStarts_.end(); ++it) *it += delta;
    std::vector<size_t> added;
    for (size_t i = 0; i < s.size(); ++i)
      if (s[i] == '\n') added.push_back(start + i + 1);
    auto pos = lineStarts_.erase(first, last);
    lineStarts_.insert(pos, added.begin(), added.end());
  }
  // Has to come before MaxLineWidth is called, or the old width would be used as the bound.
  maxWidth_ = -1;
  // Text that got shorter or narrower takes the view with it.
  firstLine_ = std::min(firstLine_, LineCount() - 1);
  firstColumn_ = std::min(firstColumn_, MaxLineWidth());
  Collapse(start + s.size());
}

bool EditText::ReplaceSelection(std::string_view s) {
  if (!HasSelection() && s.empty()) return false;
  Replace(SelStart(), SelEnd(), s);
  return true;
}

bool EditText::DeleteBackward() {
  if (HasSelection()) return ReplaceSelection({});
  if (caret_ == 0) return false;
  // At the start of a line StepLeft lands before the CR, so one Backspace removes both bytes of
  // the break and joins the lines.
  Replace(StepLeft(caret_), caret_, {});
  return true;
}

bool EditText::DeleteForward() {
  if (HasSelection()) return ReplaceSelection({});
  if (caret_ >= text_.size()) return false;
  Replace(caret_, StepRight(caret_), {});
  return true;
}

void EditText::SetFirstLine(int line) {
  firstLine_ = std::clamp(line, 0, LineCount() - 1);
}

void EditText::SetFirstColumn(int column) {
  firstColumn_ = std::clamp(column, 0, MaxLineWidth());
}

void EditText::ScrollToCaret(int visibleLines, int visibleColumns) {
  int line = LineFromOffset(caret_);
  visibleLines = std::max(1, visibleLines);
  if (line < firstLine_)
    firstLine_ = line;
  else if (line >= firstLine_ + visibleLines)
    firstLine_ = line - visibleLines + 1;
  int column = ColumnOfOffset(caret_);
  visibleColumns = std::max(1, visibleColumns);
  if (column < firstColumn_)
    firstColumn_ = column;
  else if (column >= firstColumn_ + visibleColumns)
    firstColumn_ = column - visibleColumns + 1;
}

}  // namespace wpl::edit

// The text of an edit control without any window: the bytes, the index of
// line starts, caret and selection, the scrolled position, and the column
// arithmetic of tabs.  Offsets are byte offsets into the text; columns count
// character cells of the fixed-pitch font, a tab reaching the next multiple
// of eight.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace wpl::edit {

inline constexpr int kTabWidth = 8;

class EditText {
 public:
  // A single-line text keeps CR and LF as ordinary bytes; a multi-line one
  // ends a line at every LF, a CR just before it belonging to the break.
  explicit EditText(bool fMultiLine);

  bool MultiLine() const { return fMultiLine_; }
  const std::string& Text() const { return text_; }
  size_t Length() const { return text_.size(); }

  // Replaces the whole text: caret and selection at the start, scrolled to
  // the top left.
  void SetText(std::string_view text);

  // Lines.  Every text has at least one line; line ends exclude the break.
  int LineCount() const { return static_cast<int>(lineStarts_.size()); }
  size_t LineStart(int line) const { return lineStarts_[line]; }
  size_t LineEnd(int line) const;
  size_t LineLength(int line) const { return LineEnd(line) - LineStart(line); }
  int LineFromOffset(size_t off) const;

  // Columns.  OffsetAtColumn answers the character boundary nearest to the
  // column, never past the line's end.
  int ColumnOfOffset(size_t off) const;
  size_t OffsetAtColumn(int line, int column) const;
  int LineWidth(int line) const { return ColumnOfOffset(LineEnd(line)); }
  int MaxLineWidth() const;
  // Appends the cells [firstColumn, firstColumn + count) of a line, tabs
  // expanded to blanks; stops at the line's end.
  void AppendCells(int line, int firstColumn, int count,
                   std::string* out) const;

  // Caret and selection.  The caret is the moving end; the anchor stays.
  // Offsets are clamped to the text and never split a CR LF pair.
  size_t Caret() const { return caret_; }
  size_t Anchor() const { return anchor_; }
  size_t SelStart() const { return caret_ < anchor_ ? caret_ : anchor_; }
  size_t SelEnd() const { return caret_ < anchor_ ? anchor_ : caret_; }
  bool HasSelection() const { return caret_ != anchor_; }
  void SetSelection(size_t anchor, size_t caret);

  // Caret movement; extend keeps the anchor and so grows the selection,
  // otherwise the selection collapses.  A plain Left or Right on a selection
  // collapses it to the side it points to.
  enum class Move {
    Left,
    Right,
    Up,
    Down,
    Home,
    End,
    PageUp,
    PageDown,
    TextStart,
    TextEnd,
  };
  // pageLines is how many lines PageUp and PageDown travel.
  void MoveCaret(Move move, bool extend, int pageLines);
  // Places the caret at a line and column (a mouse click).
  void PlaceCaret(int line, int column, bool extend);

  // Editing.  Each answers whether the text changed.  Inserted text keeps
  // its bytes as given; Enter in a multi-line text is inserted as CR LF.
  bool ReplaceSelection(std::string_view s);
  bool
  DeleteBackward();      // Backspace: the selection, or what precedes the caret
  bool DeleteForward();  // Delete: the selection, or what follows the caret

  // Scrolling: the first visible line and column.  The first line stays
  // within the text's lines, the first column within its widest line.
  int FirstLine() const { return firstLine_; }
  int FirstColumn() const { return firstColumn_; }
  void SetFirstLine(int line);
  void SetFirstColumn(int column);
  // Scrolls as little as needed to show the caret in a view of the given
  // size in lines and columns.
  void ScrollToCaret(int visibleLines, int visibleColumns);

 private:
  size_t Snap(size_t off) const;
  size_t StepLeft(size_t off) const;
  size_t StepRight(size_t off) const;
  void Replace(size_t start, size_t end, std::string_view s);
  void Collapse(size_t off);

  bool fMultiLine_;
  std::string text_;
  std::vector<size_t> lineStarts_{0};
  size_t caret_ = 0;
  size_t anchor_ = 0;
  // Column that Up, Down and the page keys aim for; -1 when the next
  // vertical move takes it from the caret.
  int goalColumn_ = -1;
  int firstLine_ = 0;
  int firstColumn_ = 0;
  mutable int maxWidth_ = -1;  // -1: not measured since the last change
};

}  // namespace wpl::edit

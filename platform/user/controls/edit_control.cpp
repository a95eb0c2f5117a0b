/*
 * Keeps an edit control's window in step with text_, which holds the text, selection, caret and
 * first visible line and column. An edit, caret move or scroll takes a Snapshot, changes text_,
 * scrolls if needed, and hands the Snapshot to Refresh, which repaints what differs. Typed and
 * deleted text goes through Changed, which also marks the control modified and notifies the
 * parent; SetText replaces everything and repaints the whole window instead. Positions convert
 * between pixels and cells of cxChar_ by cyLine_, measured in the constructor.
 */
#include "user/controls/edit_control.h"

#include <algorithm>
#include <string>

namespace wpl::edit {

namespace {

// Blank pixels between the client area's left edge and the text.
constexpr int kLeftMargin = 2;

// Rounds down for a positive b, where plain division rounds toward zero: FloorDiv(-1, 16) is -1,
// not 0. CellAt needs this so that a point just above the text gives the line before.
int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

}  // namespace

EditControl::EditControl(HWND hwnd, DWORD style, std::string_view text)
    : hwnd_(hwnd), style_(style), text_((style & ES_MULTILINE) != 0) {
  // The text goes in before Resize, which sets the scroll bars from its line count and width.
  text_.SetText(text);
  HDC hdc = GetDC(hwnd);
  TEXTMETRIC tm{};
  if (hdc && GetTextMetrics(hdc, &tm)) {
    // At least one pixel, because both sizes are divisors in VisibleLines, VisibleColumns and
    // CellAt.
    cxChar_ = std::max(1, tm.tmAveCharWidth);
    cyLine_ = std::max(1, tm.tmHeight + tm.tmExternalLeading);
  }
  if (hdc) ReleaseDC(hwnd, hdc);
  Resize();
}

void EditControl::Resize() {
  RECT rc;
  GetClientRect(hwnd_, &rc);
  cxClient_ = std::max(0, rc.right - rc.left);
  cyClient_ = std::max(0, rc.bottom - rc.top);
  // The view keeps its first line and column: a program may have scrolled
  // the text before the control got its size.
  InvalidateRect(hwnd_, nullptr, FALSE);
  UpdateScrollBars();
  UpdateCaret();
}

int EditControl::TextLeft() const { return kLeftMargin; }

int EditControl::TextTop() const {
  // A single line sits in the middle of the box; lines of a multi-line
  // control start at the top.
  return text_.MultiLine() ? 0 : std::max(0, (cyClient_ - cyLine_) / 2);
}

// Counts whole lines only: 100 pixels with lines of 16 give 6, and the part of a seventh is left
// to InvalidateLines. The minimum of one keeps page scrolling moving in a tiny window.
int EditControl::VisibleLines() const {
  return std::max(1, (cyClient_ - TextTop()) / cyLine_);
}

int EditControl::VisibleColumns() const {
  return std::max(1, (cxClient_ - TextLeft()) / cxChar_);
}

// Cells scrolled out of view get coordinates outside the client area, negative ones above or to
// the left.
POINT EditControl::CellOrigin(int line, int column) const {
  return POINT{TextLeft() + (column - text_.FirstColumn()) * cxChar_,
               TextTop() + (line - text_.FirstLine()) * cyLine_};
}

bool EditControl::ShowsSelection() const {
  return text_.HasSelection() && (fFocus_ || (style_ & ES_NOHIDESEL));
}

// Must be called before the change it is meant to record; Refresh takes a second one afterwards to
// compare.
EditControl::Snapshot EditControl::Take() const {
  Snapshot s;
  s.firstLine = text_.FirstLine();
  s.firstColumn = text_.FirstColumn();
  s.lineCount = text_.LineCount();
  s.selFirst = text_.LineFromOffset(text_.SelStart());
  s.selLast = text_.LineFromOffset(text_.SelEnd());
  s.fSelShown = ShowsSelection();
  return s;
}

void EditControl::Refresh(const Snapshot& before, bool fTextChanged) {
  bool fScrolled = before.firstLine != text_.FirstLine() ||
                   before.firstColumn != text_.FirstColumn();
  Snapshot now = Take();
  if (fScrolled) {
    InvalidateRect(hwnd_, nullptr, FALSE);
  } else if (fTextChanged && before.lineCount != now.lineCount) {
    // Lines below the edit moved up or down.
    InvalidateLines(std::min(before.selFirst, now.selFirst),
                    text_.FirstLine() + VisibleLines());
  } else if (fTextChanged || before.fSelShown || now.fSelShown) {
    InvalidateLines(std::min(before.selFirst, now.selFirst),
                    std::max(before.selLast, now.selLast));
  }
  if (fScrolled || fTextChanged) UpdateScrollBars();
  UpdateCaret();
}

// `last` is included, and may be one past the whole visible lines to take in the line cut off at
// the bottom. The first and that last line stretch to the client edges, so the strips outside the
// cells are repainted too.
void EditControl::InvalidateLines(int first, int last) const {
  first = std::max(first, text_.FirstLine());
  last = std::min(last, text_.FirstLine() + VisibleLines());
  if (first > last) return;
  RECT rc{0, CellOrigin(first, 0).y, cxClient_, CellOrigin(last + 1, 0).y};
  if (first == text_.FirstLine()) rc.top = 0;
  if (last >= text_.FirstLine() + VisibleLines()) rc.bottom = cyClient_;
  InvalidateRect(hwnd_, &rc, FALSE);
}

void EditControl::UpdateScrollBars() const {
  // A range of at least one keeps the bar shown while everything fits.
  if (style_ & WS_VSCROLL) {
    // Not redrawn here, since SetScrollPos draws the bar once with both range and position set.
    SetScrollRange(hwnd_, SB_VERT, 0, std::max(1, text_.LineCount() - 1),
                   FALSE);
    SetScrollPos(hwnd_, SB_VERT, text_.FirstLine(), TRUE);
  }
  if (style_ & WS_HSCROLL) {
    SetScrollRange(hwnd_, SB_HORZ, 0, std::max(1, text_.MaxLineWidth()), FALSE);
    SetScrollPos(hwnd_, SB_HORZ, text_.FirstColumn(), TRUE);
  }
}

void EditControl::UpdateCaret() const {
  // The system has one caret for all windows, so it must not be moved without the focus.
  if (!fFocus_) return;
  size_t caret = text_.Caret();
  POINT pt =
      CellOrigin(text_.LineFromOffset(caret), text_.ColumnOfOffset(caret));
  SetCaretPos(pt.x, pt.y);
}

void EditControl::Notify(WORD code) const {
  HWND hwndParent = GetParent(hwnd_);
  if (!hwndParent) return;
  SendMessage(hwndParent, WM_COMMAND, GetWindowWord(hwnd_, GWW_ID),
              MAKELONG(hwnd_, code));
}

bool EditControl::SetText(std::string_view text) {
  // Text that is too long is refused whole and the old text stays. The test uses kMaxText, so a
  // lower limit from SetLimit does not bind text set by the program.
  if (text.size() > kMaxText) {
    Notify(EN_ERRSPACE);
    return false;
  }
  text_.SetText(text);
  fModified_ = false;
  InvalidateRect(hwnd_, nullptr, FALSE);
  UpdateScrollBars();
  UpdateCaret();
  // A single-line control reports the change as if typed; a multi-line one
  // stays silent.
  if (!text_.MultiLine()) {
    Notify(EN_UPDATE);
    Notify(EN_CHANGE);
  }
  return true;
}

// The selection counts as free, since the insertion replaces it: with 100 characters, 20 selected
// and a limit of 90, there is room for 10. The comparison keeps the unsigned subtraction from
// wrapping when the limit is below what is kept.
size_t EditControl::Room() const {
  size_t kept = text_.Length() - (text_.SelEnd() - text_.SelStart());
  size_t limit = std::min(limit_, kMaxText);
  return kept < limit ? limit - kept : 0;
}

// Shortens `s` to what the length limit and then the box allow, and reports any cut with
// EN_MAXTEXT. An empty `s` passes through and just removes the selection.
void EditControl::Insert(std::string_view s) {
  if (style_ & ES_READONLY) return;
  std::string_view part = s.substr(0, std::min(s.size(), Room()));
  if (!text_.MultiLine() && !(style_ & ES_AUTOHSCROLL)) {
    // Without automatic scrolling a single line takes no more than it
    // shows.
    const std::string& t = text_.Text();
    std::string line;
    // Builds the line as it would be with n characters inserted, and measures it in a scratch
    // EditText so that text_ stays unchanged until the length is settled.
    auto width = [&](size_t n) {
      line.assign(t, 0, text_.SelStart());
      line.append(part.substr(0, n));
      line.append(t, text_.SelEnd());
      EditText probe(false);
      probe.SetText(line);
      return probe.LineWidth(0);
    };
    size_t n = std::min<size_t>(part.size(), VisibleColumns());
    while (n > 0 && width(n) > VisibleColumns()) --n;
    part = part.substr(0, n);
  } else if (text_.MultiLine() && !(style_ & ES_AUTOVSCROLL)) {
    // Without automatic scrolling no line is added past the bottom.
    int kept = text_.LineCount() - (text_.LineFromOffset(text_.SelEnd()) -
                                    text_.LineFromOffset(text_.SelStart()));
    // Lines that can still be added once the selection is gone. With 5 visible and 3 kept, two
    // newlines pass and the text is cut at the third; a negative value cuts at the first.
    int spare = VisibleLines() - kept;
    for (size_t i = 0; i < part.size(); ++i) {
      if (part[i] == '\n' && spare-- <= 0) {
        // Cuts before the '\r' of a pair, so that no half of a line end is left over.
        part = part.substr(0, i > 0 && part[i - 1] == '\r' ? i - 1 : i);
        break;
      }
    }
  }
  if (part.size() < s.size()) Notify(EN_MAXTEXT);
  // When nothing fits, the selection is kept rather than deleted.
  if (part.empty() && !s.empty()) return;
  Snapshot before = Take();
  if (text_.ReplaceSelection(part)) Changed(before);
}

void EditControl::Backspace() {
  if (style_ & ES_READONLY) return;
  Snapshot before = Take();
  if (text_.DeleteBackward()) Changed(before);
}

void EditControl::Delete() {
  if (style_ & ES_READONLY) return;
  Snapshot before = Take();
  if (text_.DeleteForward()) Changed(before);
}

// Scrolling comes before Refresh, which must see the new position to know that everything needs
// repainting. EN_UPDATE goes out before the repaint is requested and EN_CHANGE after it.
void EditControl::Changed(const Snapshot& before) {
  fModified_ = true;
  text_.ScrollToCaret(VisibleLines(), VisibleColumns());
  Notify(EN_UPDATE);
  Refresh(before, true);
  Notify(EN_CHANGE);
}

void EditControl::MoveCaret(EditText::Move move, bool extend) {
  Snapshot before = Take();
  text_.MoveCaret(move, extend, VisibleLines());
  text_.ScrollToCaret(VisibleLines(), VisibleColumns());
  Refresh(before, false);
}

void EditControl::Select(size_t anchor, size_t caret) {
  Snapshot before = Take();
  text_.SetSelection(anchor, caret);
  text_.ScrollToCaret(VisibleLines(), VisibleColumns());
  Refresh(before, false);
}

void EditControl::SetLimit(size_t limit) {
  // Zero asks for the greatest length. Text already longer than the new limit is not cut; Room
  // then answers 0 until enough is deleted or selected.
  limit_ = limit == 0 ? kMaxText : std::min(limit, kMaxText);
}

// The answer compares the position before and after, so it tells whether the view really moved,
// not whether a move was asked for. The caret keeps its place in the text and may end up out of
// view.
bool EditControl::ScrollTo(int firstLine, int firstColumn) {
  Snapshot before = Take();
  text_.SetFirstLine(firstLine);
  text_.SetFirstColumn(firstColumn);
  Refresh(before, false);
  return before.firstLine != text_.FirstLine() ||
         before.firstColumn != text_.FirstColumn();
}

bool EditControl::ScrollBy(int lines, int columns) {
  return ScrollTo(text_.FirstLine() + lines, text_.FirstColumn() + columns);
}

void EditControl::OnScrollBar(int bar, int code, int pos) {
  bool fVert = bar == SB_VERT;
  int page = fVert ? VisibleLines() : VisibleColumns();
  int current = fVert ? text_.FirstLine() : text_.FirstColumn();
  int last = fVert ? text_.LineCount() - 1 : text_.MaxLineWidth();
  int target = current;
  switch (code) {
    case SB_LINEUP:
      target = current - 1;
      break;
    case SB_LINEDOWN:
      target = current + 1;
      break;
    case SB_PAGEUP:
      target = current - page;
      break;
    case SB_PAGEDOWN:
      target = current + page;
      break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
      target = pos;
      break;
    case SB_TOP:
      target = 0;
      break;
    case SB_BOTTOM:
      target = last;
      break;
    default:
      return;
  }
  if (fVert)
    ScrollTo(target, text_.FirstColumn());
  else
    ScrollTo(text_.FirstLine(), target);
}

// With cells 8 wide, no scrolling and a margin of 2, x = 5 gives 7 / 8 = column 0 and x = 7 gives
// 9 / 8 = column 1. Points outside the text can give negative lines or columns.
void EditControl::CellAt(POINT pt, int* line, int* column) const {
  *line = text_.FirstLine() + FloorDiv(pt.y - TextTop(), cyLine_);
  // Rounded to the nearest cell boundary, so that a click on the right
  // half of a character puts the caret after it.
  *column =
      text_.FirstColumn() + FloorDiv(pt.x - TextLeft() + cxChar_ / 2, cxChar_);
}

void EditControl::PlaceCaretAt(POINT pt, bool extend) {
  int line, column;
  CellAt(pt, &line, &column);
  Snapshot before = Take();
  text_.PlaceCaret(line, column, extend);
  text_.ScrollToCaret(VisibleLines(), VisibleColumns());
  Refresh(before, false);
}

void EditControl::OnButtonDown(POINT pt, bool extend) {
  // The focus comes first, since OnSetFocus creates the caret that PlaceCaretAt then moves.
  if (GetFocus() != hwnd_) SetFocus(hwnd_);
  PlaceCaretAt(pt, extend);
  SetCapture(hwnd_);
  fDragging_ = true;
}

void EditControl::OnMouseMove(POINT pt) {
  // Extending keeps the selection's anchor where the button went down. The capture lets the
  // pointer leave the window, and PlaceCaretAt then scrolls after it.
  if (fDragging_) PlaceCaretAt(pt, true);
}

void EditControl::OnButtonUp() {
  if (!fDragging_) return;
  fDragging_ = false;
  ReleaseCapture();
}

void EditControl::OnSetFocus() {
  // Taken while fFocus_ still has its old value, so that Refresh notices a selection that appears
  // with the focus.
  Snapshot before = Take();
  fFocus_ = true;
  // Created, then placed, then shown, so that the caret does not appear at a wrong spot first.
  CreateCaret(hwnd_, 0, GetSystemMetrics(SM_CXBORDER), cyLine_);
  UpdateCaret();
  ShowCaret(hwnd_);
  Refresh(before, false);
  Notify(EN_SETFOCUS);
}

void EditControl::OnKillFocus() {
  Snapshot before = Take();
  fFocus_ = false;
  // Losing the focus ends a drag, but the capture is released only if this window still holds it.
  if (fDragging_ && GetCapture() == hwnd_) ReleaseCapture();
  fDragging_ = false;
  DestroyCaret();
  Refresh(before, false);
  Notify(EN_KILLFOCUS);
}

}  // namespace wpl::edit

// One edit control window: its text model and everything the window adds to
// it (layout in pixels, the caret, scroll bars, limits and notifications to
// the parent).  The window procedure (edit_wndproc.cpp) turns messages into
// calls on it; painting is in edit_paint.cpp, the clipboard in
// edit_clipboard.cpp.
#pragma once

#include <string_view>

#include "user/controls/edit_text.h"
#include "user/core/window_internal.h"
#include "windows.h"

namespace wpl::edit {

// The most text an edit control holds: its offsets travel in 16-bit words.
inline constexpr size_t kMaxText = 0xFFFF;
// The limit on typed text until EM_LIMITTEXT sets another.
inline constexpr size_t kDefaultLimit = 30000;

class EditControl : public user::ControlData {
 public:
  // The text must not be longer than kMaxText.
  EditControl(HWND hwnd, DWORD style, std::string_view text);

  EditText& Text() { return text_; }
  const EditText& Text() const { return text_; }

  // Geometry, from the client size and the system font.
  void Resize();
  // Where the text starts in the client area.
  int TextLeft() const;
  int TextTop() const;
  int VisibleLines() const;                      // whole lines that fit
  int VisibleColumns() const;                    // whole cells that fit
  POINT CellOrigin(int line, int column) const;  // client coordinates
  bool ShowsSelection() const;

  // Whole-text replacement from WM_SETTEXT / SetWindowText.
  bool SetText(std::string_view text);
  // Typed or programmatic insertion at the selection.  Text beyond the limit
  // (or beyond what a fixed-width single line can show) is cut off and the
  // parent told with EN_MAXTEXT.
  void Insert(std::string_view s);
  void Backspace();
  void Delete();
  void MoveCaret(EditText::Move move, bool extend);
  // The clipboard (edit_clipboard.cpp): the selection copied, cut or
  // cleared, the clipboard's text put in its place.
  void Copy() const;
  void Cut();
  void Clear();
  void Paste();
  // Select from anchor to caret (EM_SETSEL), scrolled to show the caret.
  void Select(size_t anchor, size_t caret);
  void SetLimit(size_t limit);
  bool Modified() const { return fModified_; }
  void SetModified(bool f) { fModified_ = f; }

  // Scrolling.  ScrollTo clamps; both answer whether the view moved.
  bool ScrollTo(int firstLine, int firstColumn);
  bool ScrollBy(int lines, int columns);
  void OnScrollBar(int bar, int code, int pos);

  // Mouse: a press places the caret (shift extends), a drag extends.
  void OnButtonDown(POINT pt, bool extend);
  void OnMouseMove(POINT pt);
  void OnButtonUp();

  void OnSetFocus();
  void OnKillFocus();

  void Paint(HDC hdc, const RECT& rcPaint) const;  // edit_paint.cpp

 private:
  // What the screen shows before a change, so that Refresh repaints only
  // what the change touched.
  struct Snapshot {
    int firstLine, firstColumn, lineCount, selFirst, selLast;
    bool fSelShown;
  };
  Snapshot Take() const;
  void Refresh(const Snapshot& before, bool fTextChanged);
  void Changed(const Snapshot& before);  // after an edit of the text
  void Notify(WORD code) const;
  void UpdateScrollBars() const;
  void UpdateCaret() const;
  void InvalidateLines(int first, int last) const;
  void CellAt(POINT pt, int* line, int* column) const;
  // The caret to the cell boundary nearest pt, scrolled into view.
  void PlaceCaretAt(POINT pt, bool extend);
  size_t Room() const;

  HWND hwnd_;
  DWORD style_;
  EditText text_;
  int cxChar_ = 8;
  int cyLine_ = 16;
  int cxClient_ = 0;
  int cyClient_ = 0;
  size_t limit_ = kDefaultLimit;
  bool fModified_ = false;
  bool fFocus_ = false;
  bool fDragging_ = false;
};

}  // namespace wpl::edit

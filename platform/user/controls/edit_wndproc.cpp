// The window procedure of the "edit" class: it keeps one EditControl per
// window and turns messages into calls on it.
#include <cstring>
#include <memory>
#include <string_view>

#include "user/controls/edit.h"
#include "user/controls/edit_control.h"
#include "user/core/text_buffer.h"

namespace wpl::edit {

namespace {

// Null when the window has no control data or data of another type; EditWndProc then falls back to
// DefWindowProc.
EditControl* Find(HWND hwnd) {
  return dynamic_cast<EditControl*>(user::GetControlData(hwnd));
}

// The state's top bit marks a key that is down, which makes the signed result negative.
bool KeyDown(int vk) { return GetKeyState(vk) < 0; }

// Handles keys that yield no character; typed text, Enter and Backspace come through OnChar. Shift
// becomes the extend flag of each caret move, and Ctrl widens Home and End from the line to the
// whole text.
void OnKeyDown(EditControl& ec, WORD vk) {
  using Move = EditText::Move;
  bool fShift = KeyDown(VK_SHIFT);
  bool fCtrl = KeyDown(VK_CONTROL);
  // On a single line, Up and Down step back and forth as Left and Right do.
  if (!ec.Text().MultiLine() && (vk == VK_UP || vk == VK_DOWN))
    vk = vk == VK_UP ? VK_LEFT : VK_RIGHT;
  switch (vk) {
    case VK_LEFT:
      ec.MoveCaret(Move::Left, fShift);
      break;
    case VK_RIGHT:
      ec.MoveCaret(Move::Right, fShift);
      break;
    case VK_UP:
      ec.MoveCaret(Move::Up, fShift);
      break;
    case VK_DOWN:
      ec.MoveCaret(Move::Down, fShift);
      break;
    case VK_HOME:
      ec.MoveCaret(fCtrl ? Move::TextStart : Move::Home, fShift);
      break;
    case VK_END:
      ec.MoveCaret(fCtrl ? Move::TextEnd : Move::End, fShift);
      break;
    case VK_PRIOR:
      ec.MoveCaret(Move::PageUp, fShift);
      break;
    case VK_NEXT:
      ec.MoveCaret(Move::PageDown, fShift);
      break;
    case VK_DELETE:
      // Shift+Delete cuts, the keyboard twin of WM_CUT.
      if (fShift) {
        ec.Cut();
      } else {
        ec.Delete();
      }
      break;
    case VK_INSERT:
      // Ctrl+Insert copies and Shift+Insert pastes; with both held, neither happens.
      if (fCtrl && !fShift) ec.Copy();
      if (fShift && !fCtrl) ec.Paste();
      break;
  }
}

// Takes the byte unsigned, so that characters from 0x80 up pass the printable test. Other control
// codes, such as those Ctrl with a letter produces, are dropped.
void OnChar(EditControl& ec, BYTE ch) {
  bool fMulti = ec.Text().MultiLine();
  if (ch == '\b') {
    ec.Backspace();
  } else if (ch == '\r' || ch == '\n') {
    // A CR and a bare LF both insert the full two-byte break. A single line ignores them, as it
    // does a tab.
    if (fMulti) ec.Insert("\r\n");
  } else if (ch == '\t') {
    if (fMulti) ec.Insert("\t");
  } else if (ch >= 0x20 && ch != 0x7F) {
    char c = static_cast<char>(ch);
    ec.Insert(std::string_view(&c, 1));
  }
}

// WM_GETTEXT: at most max - 1 bytes and a terminating zero.
LONG CopyText(const EditControl& ec, WORD max, LONG lParam) {
  return static_cast<LONG>(wpl::user::CopyToBuffer(
      ec.Text().Text(), static_cast<char*>(FARPTR(lParam)), max));
}

// EM_GETLINE: the line's bytes without a terminating zero, as many as the
// buffer's first word allows.
LONG CopyLine(const EditText& t, WORD line, LONG lParam) {
  char* buf = static_cast<char*>(FARPTR(lParam));
  if (!buf) return 0;
  if (!t.MultiLine()) line = 0;
  if (line >= t.LineCount()) return 0;
  WORD max;
  // The size is read out first, because the copied text overwrites the same bytes.
  std::memcpy(&max, buf, sizeof max);
  size_t n = std::min<size_t>(t.LineLength(line), max);
  std::memcpy(buf, t.Text().data() + t.LineStart(line), n);
  return static_cast<LONG>(n);
}

// EM_LINELENGTH of -1: the characters of the selected lines that are not
// selected.
LONG UnselectedLength(const EditText& t) {
  // With "abcdef" and 2 to 4 selected, the answer is 2 + (6 - 4) = 4. Over several lines it adds
  // what precedes the selection on its first line to what follows it on its last.
  int first = t.LineFromOffset(t.SelStart());
  int last = t.LineFromOffset(t.SelEnd());
  return static_cast<LONG>((t.SelStart() - t.LineStart(first)) +
                           (t.LineEnd(last) - t.SelEnd()));
}

// Positions and line numbers arrive as 16-bit words, so -1 shows up as 0xFFFF and is tested in
// that form. A message without a case here answers 0.
LONG EditMessage(EditControl& ec, unsigned msg, WORD wParam, LONG lParam) {
  EditText& t = ec.Text();
  switch (msg) {
    case EM_GETSEL:
      // The smaller offset goes in the low word, whichever end the caret is at.
      return MAKELONG(t.SelStart(), t.SelEnd());
    case EM_SETSEL:
      // A start of -1 takes the selection away and leaves the caret.
      if (LOWORD(lParam) == 0xFFFF)
        ec.Select(t.Caret(), t.Caret());
      else
        ec.Select(LOWORD(lParam), HIWORD(lParam));
      return 0;
    case EM_REPLACESEL: {
      const char* s = static_cast<const char*>(FARPTR(lParam));
      ec.Insert(s ? std::string_view(s) : std::string_view());
      return 0;
    }
    case EM_LINESCROLL:
      if (!t.MultiLine()) return FALSE;
      // The words are signed: 0xFFFF in the low word means one line up. Lines are in the low word,
      // columns in the high one.
      ec.ScrollBy(static_cast<short>(LOWORD(lParam)),
                  static_cast<short>(HIWORD(lParam)));
      return TRUE;
    case EM_GETFIRSTVISIBLELINE:
      // A single line has no line to report, so it answers the offset of the first character in
      // view instead.
      return t.MultiLine()
                 ? t.FirstLine()
                 : static_cast<LONG>(t.OffsetAtColumn(0, t.FirstColumn()));
    case EM_GETLINECOUNT:
      return t.LineCount();
    case EM_LINEINDEX: {
      // Here -1 stands for the caret's line, while EM_LINEFROMCHAR takes it as the line where the
      // selection starts. A line past the last answers -1.
      int line = wParam == 0xFFFF ? t.LineFromOffset(t.Caret()) : wParam;
      return line < t.LineCount() ? static_cast<LONG>(t.LineStart(line)) : -1;
    }
    case EM_LINELENGTH:
      if (wParam == 0xFFFF) return UnselectedLength(t);
      // wParam is a character offset, not a line number; one past the end counts as the end and so
      // picks the last line.
      return static_cast<LONG>(
          t.LineLength(t.LineFromOffset(std::min<size_t>(wParam, t.Length()))));
    case EM_LINEFROMCHAR:
      return wParam == 0xFFFF
                 ? t.LineFromOffset(t.SelStart())
                 : t.LineFromOffset(std::min<size_t>(wParam, t.Length()));
    case EM_GETLINE:
      return CopyLine(t, wParam, lParam);
    case EM_LIMITTEXT:
      ec.SetLimit(wParam);
      return 0;
    case EM_GETMODIFY:
      return ec.Modified();
    case EM_SETMODIFY:
      ec.SetModified(wParam != 0);
      return 0;
  }
  return 0;
}

}  // namespace

// WM_CREATE attaches the EditControl that the other cases work on. Messages that arrive before it
// find none and get default handling.
LONG EditWndProc(HWND hwnd, unsigned msg, WORD wParam, LONG lParam) {
  if (msg == WM_CREATE) {
    const auto* cs = static_cast<const CREATESTRUCT*>(FARPTR(lParam));
    std::string_view text = cs && cs->lpszName ? cs->lpszName : "";
    // EditControl requires text of at most kMaxText, so the check precedes its construction.
    // Answering -1 makes the window's creation fail.
    if (text.size() > kMaxText) return -1;  // no room for it: no control
    user::SetControlData(
        hwnd, std::make_unique<EditControl>(hwnd, cs ? cs->style : 0, text));
    return 0;
  }
  EditControl* ec = Find(hwnd);
  if (!ec) return DefWindowProc(hwnd, msg, wParam, lParam);
  switch (msg) {
    case WM_SIZE:
      ec->Resize();
      return 0;
    case WM_ERASEBKGND:
      return 1;  // painting covers every pixel
    case WM_PAINT: {
      PAINTSTRUCT ps;
      // BeginPaint also validates the update region; without it WM_PAINT would keep coming.
      HDC hdc = BeginPaint(hwnd, &ps);
      ec->Paint(hdc, ps.rcPaint);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_SETFOCUS:
      ec->OnSetFocus();
      return 0;
    case WM_KILLFOCUS:
      ec->OnKillFocus();
      return 0;
    case WM_GETDLGCODE:
      // Tells a dialog which keys to leave to the control. A multi-line one asks for all of them,
      // so that Enter and Tab reach OnChar; a single line leaves those to the dialog.
      return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS |
             (ec->Text().MultiLine() ? DLGC_WANTALLKEYS : 0);
    case WM_KEYDOWN:
      OnKeyDown(*ec, wParam);
      return 0;
    case WM_CHAR:
      OnChar(*ec, static_cast<BYTE>(wParam));
      return 0;
    case WM_LBUTTONDOWN:
      ec->OnButtonDown(MAKEPOINT(lParam), (wParam & MK_SHIFT) != 0);
      return 0;
    case WM_MOUSEMOVE:
      ec->OnMouseMove(MAKEPOINT(lParam));
      return 0;
    case WM_LBUTTONUP:
      ec->OnButtonUp();
      return 0;
    case WM_VSCROLL:
    case WM_HSCROLL:
      // Only the window's own bars; a scroll bar control names itself.
      if (HIWORD(lParam) == 0)
        ec->OnScrollBar(msg == WM_VSCROLL ? SB_VERT : SB_HORZ, wParam,
                        LOWORD(lParam));
      return 0;
    case WM_SETTEXT: {
      const char* s = static_cast<const char*>(FARPTR(lParam));
      // A null pointer sets empty text, and the result of SetText is handed back to the sender.
      return ec->SetText(s ? std::string_view(s) : std::string_view());
    }
    case WM_GETTEXT:
      return CopyText(*ec, wParam, lParam);
    case WM_GETTEXTLENGTH:
      return static_cast<LONG>(ec->Text().Length());
    case WM_COPY:
      ec->Copy();
      return 0;
    case WM_CUT:
      ec->Cut();
      return 0;
    case WM_CLEAR:
      ec->Clear();
      return 0;
    case WM_PASTE:
      ec->Paste();
      return 0;
  }
  // Relies on the edit messages being numbered consecutively between these two; whatever falls in
  // the range goes to EditMessage and never reaches DefWindowProc.
  if (msg >= EM_GETSEL && msg <= EM_GETFIRSTVISIBLELINE)
    return EditMessage(*ec, msg, wParam, lParam);
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

}  // namespace wpl::edit

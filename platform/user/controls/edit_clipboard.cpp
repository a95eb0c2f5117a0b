// The edit control and the clipboard: copy, cut, paste and clear, from
// their messages and from the keys of the time.  A read-only control still
// copies, and changes nothing.
#include <algorithm>
#include <cstring>
#include <string>

#include "user/controls/edit_control.h"

namespace wpl::edit {

namespace {

std::string ClipboardText(HWND hwndOpener) {
  std::string text;
  if (!OpenClipboard(hwndOpener)) return text;
  if (HANDLE h = GetClipboardData(CF_TEXT)) {
    if (LPCSTR p = GlobalLock(h)) {
      text.assign(p, strnlen(p, GlobalSize(h)));
      GlobalUnlock(h);
    }
  }
  CloseClipboard();
  return text;
}

}  // namespace

void EditControl::Copy() const {
  if (!text_.HasSelection()) return;
  const std::string_view sel =
      std::string_view(text_.Text())
          .substr(text_.SelStart(), text_.SelEnd() - text_.SelStart());
  if (!OpenClipboard(hwnd_)) return;
  HANDLE h = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, sel.size() + 1);
  LPSTR p = h ? GlobalLock(h) : nullptr;
  if (p) {
    std::memcpy(p, sel.data(), sel.size());
    p[sel.size()] = '\0';
    GlobalUnlock(h);
    EmptyClipboard();
    // The block is the clipboard's from here on.
    if (!SetClipboardData(CF_TEXT, h)) GlobalFree(h);
  } else if (h) {
    GlobalFree(h);
  }
  CloseClipboard();
}

void EditControl::Cut() {
  if (style_ & ES_READONLY) return;
  Copy();
  Clear();
}

void EditControl::Clear() {
  if ((style_ & ES_READONLY) || !text_.HasSelection()) return;
  Snapshot before = Take();
  if (text_.ReplaceSelection({})) Changed(before);
}

void EditControl::Paste() {
  if (style_ & ES_READONLY) return;
  std::string text = ClipboardText(hwnd_);
  // A single line takes the first line of the text.
  if (!text_.MultiLine())
    text.resize(std::min(text.find_first_of("\r\n"), text.size()));
  if (!text.empty()) Insert(text);
}

}  // namespace wpl::edit

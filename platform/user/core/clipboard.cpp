// The clipboard functions.  The clipboard owns every handle given to
// SetClipboardData and frees it when it is emptied or replaced; the handle
// GetClipboardData answers stays the clipboard's.
#include "user/core/clipboard.h"

#include <cstring>
#include <map>

#include "user/core/clipboard_text.h"
#include "user/core/desktop.h"
#include "user/core/desktop_state.h"
#include "windows.h"

namespace wpl::user {

namespace {

struct Clipboard {
  bool fOpen = false;
  HWND hwndOpen = 0;
  HWND hwndOwner = 0;  // who emptied it last; 0 for another program
  bool fChanged = false;
  std::map<WORD, HANDLE> data;
  // The host's text as last seen or written; a difference means that
  // another program has copied since.
  std::optional<std::string> hostSeen;

  Clipboard() = default;
  Clipboard(const Clipboard&) = delete;
  Clipboard& operator=(const Clipboard&) = delete;
  // A closing desktop frees what it holds, without a message.
  ~Clipboard() {
    for (const auto& [format, h] : data) GlobalFree(h);
  }
};

Clipboard& Clip() { return DesktopPart<Clipboard>(); }

HostClipboard& Host() { return Backend().Clipboard(); }

void FreeData() {
  for (const auto& [format, h] : Clip().data) GlobalFree(h);
  Clip().data.clear();
}

// Empties it for a new owner: the old owner hears first.
void Empty(HWND hwndNewOwner) {
  if (Clip().hwndOwner && IsWindow(Clip().hwndOwner)) {
    SendMessage(Clip().hwndOwner, WM_DESTROYCLIPBOARD, 0, 0);
  }
  FreeData();
  Clip().hwndOwner = hwndNewOwner;
}

HANDLE TextBlock(const std::string& ansi) {
  HANDLE h = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, ansi.size() + 1);
  if (!h) return 0;
  if (LPSTR p = GlobalLock(h)) {
    std::memcpy(p, ansi.c_str(), ansi.size() + 1);
    GlobalUnlock(h);
  }
  return h;
}

// Takes in what another program copied since the last look.
void FollowHost() {
  std::optional<std::string> now = Host().Text(HostSelection::Clipboard);
  if (now == Clip().hostSeen) return;
  Clip().hostSeen = now;
  Empty(0);
  if (!now) return;
  if (HANDLE h = TextBlock(AnsiTextFromHost(*now))) Clip().data[CF_TEXT] = h;
}

// What the program changed, offered to the host: its text as both the
// clipboard and the primary selection, so that a middle click anywhere
// pastes what was copied last.  Without text the host's clipboard is
// emptied, as Windows emptied it.
void ShowHost() {
  std::string text;
  auto it = Clip().data.find(CF_TEXT);
  if (it != Clip().data.end()) {
    if (LPCSTR p = GlobalLock(it->second)) {
      text = HostTextFromAnsi(std::string_view(p, GlobalSize(it->second)));
      GlobalUnlock(it->second);
    }
  }
  Host().SetText(HostSelection::Clipboard, text);
  if (!text.empty()) Host().SetText(HostSelection::Primary, text);
  Clip().hostSeen = Host().Text(HostSelection::Clipboard);
}

}  // namespace

std::optional<std::string> HostTextForMiddleClick() {
  if (auto primary = Host().Text(HostSelection::Primary)) return primary;
  return Host().Text(HostSelection::Clipboard);
}

}  // namespace wpl::user

using wpl::user::Clip;

BOOL OpenClipboard(HWND hWnd) {
  // The window that has it open may open it again; one close closes it.
  if (Clip().fOpen) return hWnd == Clip().hwndOpen;
  if (hWnd && !IsWindow(hWnd)) return FALSE;
  wpl::user::FollowHost();
  Clip().fOpen = true;
  Clip().hwndOpen = hWnd;
  Clip().fChanged = false;
  return TRUE;
}

BOOL CloseClipboard(void) {
  if (!Clip().fOpen) return FALSE;
  if (Clip().fChanged) wpl::user::ShowHost();
  Clip().fOpen = false;
  Clip().hwndOpen = 0;
  return TRUE;
}

BOOL EmptyClipboard(void) {
  if (!Clip().fOpen) return FALSE;
  wpl::user::Empty(Clip().hwndOpen);
  Clip().fChanged = true;
  return TRUE;
}

HANDLE SetClipboardData(WORD wFormat, HANDLE hMem) {
  // A null handle would ask for the owner to render the data on demand,
  // which this clipboard does not offer.
  if (!Clip().fOpen || wFormat == 0 || GlobalSize(hMem) == 0) return 0;
  HANDLE& slot = Clip().data[wFormat];
  if (slot && slot != hMem) GlobalFree(slot);
  slot = hMem;
  Clip().fChanged = true;
  return hMem;
}

HANDLE GetClipboardData(WORD wFormat) {
  if (!Clip().fOpen) return 0;
  auto it = Clip().data.find(wFormat);
  return it == Clip().data.end() ? 0 : it->second;
}

BOOL IsClipboardFormatAvailable(WORD wFormat) {
  if (!Clip().fOpen) wpl::user::FollowHost();
  return Clip().data.count(wFormat) != 0;
}

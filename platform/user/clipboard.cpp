// The clipboard functions.  The clipboard owns every handle given to
// SetClipboardData and frees it when it is emptied or replaced; the handle
// GetClipboardData answers stays the clipboard's.
#include "user/clipboard.h"

#include <cstring>
#include <map>

#include "user/clipboard_text.h"
#include "user/desktop.h"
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
};

Clipboard clip;

HostClipboard& Host() { return Backend().Clipboard(); }

void FreeData() {
  for (const auto& [format, h] : clip.data) GlobalFree(h);
  clip.data.clear();
}

// Empties it for a new owner: the old owner hears first.
void Empty(HWND hwndNewOwner) {
  if (clip.hwndOwner && IsWindow(clip.hwndOwner)) {
    SendMessage(clip.hwndOwner, WM_DESTROYCLIPBOARD, 0, 0);
  }
  FreeData();
  clip.hwndOwner = hwndNewOwner;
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
  if (now == clip.hostSeen) return;
  clip.hostSeen = now;
  Empty(0);
  if (!now) return;
  if (HANDLE h = TextBlock(AnsiTextFromHost(*now))) clip.data[CF_TEXT] = h;
}

// What the program changed, offered to the host: its text as both the
// clipboard and the primary selection, so that a middle click anywhere
// pastes what was copied last.  Without text the host's clipboard is
// emptied, as Windows emptied it.
void ShowHost() {
  std::string text;
  auto it = clip.data.find(CF_TEXT);
  if (it != clip.data.end()) {
    if (LPCSTR p = GlobalLock(it->second)) {
      text = HostTextFromAnsi(std::string_view(p, GlobalSize(it->second)));
      GlobalUnlock(it->second);
    }
  }
  Host().SetText(HostSelection::Clipboard, text);
  if (!text.empty()) Host().SetText(HostSelection::Primary, text);
  clip.hostSeen = Host().Text(HostSelection::Clipboard);
}

}  // namespace

std::optional<std::string> HostTextForMiddleClick() {
  if (auto primary = Host().Text(HostSelection::Primary)) return primary;
  return Host().Text(HostSelection::Clipboard);
}

void ResetClipboard() {
  FreeData();
  clip = Clipboard{};
}

}  // namespace wpl::user

using wpl::user::clip;

BOOL OpenClipboard(HWND hWnd) {
  // The window that has it open may open it again; one close closes it.
  if (clip.fOpen) return hWnd == clip.hwndOpen;
  if (hWnd && !IsWindow(hWnd)) return FALSE;
  wpl::user::FollowHost();
  clip.fOpen = true;
  clip.hwndOpen = hWnd;
  clip.fChanged = false;
  return TRUE;
}

BOOL CloseClipboard(void) {
  if (!clip.fOpen) return FALSE;
  if (clip.fChanged) wpl::user::ShowHost();
  clip.fOpen = false;
  clip.hwndOpen = 0;
  return TRUE;
}

BOOL EmptyClipboard(void) {
  if (!clip.fOpen) return FALSE;
  wpl::user::Empty(clip.hwndOpen);
  clip.fChanged = true;
  return TRUE;
}

HANDLE SetClipboardData(WORD wFormat, HANDLE hMem) {
  // A null handle would ask for the owner to render the data on demand,
  // which this clipboard does not offer.
  if (!clip.fOpen || wFormat == 0 || GlobalSize(hMem) == 0) return 0;
  HANDLE& slot = clip.data[wFormat];
  if (slot && slot != hMem) GlobalFree(slot);
  slot = hMem;
  clip.fChanged = true;
  return hMem;
}

HANDLE GetClipboardData(WORD wFormat) {
  if (!clip.fOpen) return 0;
  auto it = clip.data.find(wFormat);
  return it == clip.data.end() ? 0 : it->second;
}

BOOL IsClipboardFormatAvailable(WORD wFormat) {
  if (!clip.fOpen) wpl::user::FollowHost();
  return clip.data.count(wFormat) != 0;
}

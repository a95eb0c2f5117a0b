#include "user/core/host_title.h"

#include "serial/line_state.h"
#include "user/core/desktop.h"
#include "user/core/desktop_state.h"
#include "user/core/message_queue.h"
#include "user/core/wnd.h"

namespace wpl::user {

namespace {

constexpr uint64_t kLineLookMs = 1000;

struct TitleState {
  HWND hwndMain = 0;
  std::string lastTitle;
  uint64_t lastLook = 0;
  // Whether the line was open at the last look: only then is there a
  // device to watch between turns.
  bool fSawOpen = false;
};

TitleState& State() { return DesktopPart<TitleState>(); }

bool IsMainCandidate(const Wnd* w) {
  return w && !w->IsChild() && w->hwndOwner == 0 && !w->fDestroying;
}

// Handles grow with each window made, so the lowest one left is the oldest.
HWND MainWindow() {
  HWND& hwndMain = State().hwndMain;
  if (IsMainCandidate(GetWnd(hwndMain))) return hwndMain;
  hwndMain = 0;
  const Wnd* desktop = GetWnd(DesktopHwnd());
  if (!desktop) return 0;
  for (HWND h : desktop->children) {
    if (IsMainCandidate(GetWnd(h)) && (hwndMain == 0 || h < hwndMain))
      hwndMain = h;
  }
  return hwndMain;
}

const char* LineWord(serial::LineState line) {
  switch (line) {
    case serial::LineState::kNone:
      return "no line";
    case serial::LineState::kLost:
      return "COM1 lost";
    default:
      return nullptr;
  }
}

std::string HostTitle(serial::LineState line) {
  const Wnd* w = GetWnd(MainWindow());
  if (!w) return {};
  std::string title = w->text;
  if (const char* pszWord = LineWord(line))
    title += std::string(" - ") + pszWord;
  return title;
}

}  // namespace

void UpdateHostTitle() {
  TitleState& state = State();
  // One look a turn: each asks the device whether it hung up.
  const serial::LineState line = serial::PortLineState(0);
  state.lastLook = Now();
  state.fSawOpen = line == serial::LineState::kOpen;
  std::string title = HostTitle(line);
  if (title.empty() || title == state.lastTitle) return;
  state.lastTitle = title;
  Backend().SetTitle(title);
}

std::optional<uint64_t> NextLineLook() {
  const TitleState& state = State();
  if (state.fSawOpen) return state.lastLook + kLineLookMs;
  return std::nullopt;
}

}  // namespace wpl::user

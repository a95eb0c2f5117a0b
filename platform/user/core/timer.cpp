#include "user/core/timer.h"

#include <algorithm>
#include <vector>

#include "user/core/desktop_state.h"
#include "user/core/wnd.h"

namespace wpl::user {

namespace {

struct Timer {
  HWND hwnd;
  WORD id;
  WORD elapse;
  TIMERPROC proc;
  uint64_t due;
};

// Ids for timers without a window start here, clear of the small numbers
// programs pick for their window timers.
constexpr WORD kFirstThreadTimerId = 0x7F00;
struct TimerState {
  std::vector<Timer> timers;  // in the order they were set
  WORD nextThreadTimerId = kFirstThreadTimerId;
};
TimerState& State() { return DesktopPart<TimerState>(); }

std::vector<Timer>::iterator Find(HWND hwnd, WORD id) {
  return std::find_if(
      State().timers.begin(), State().timers.end(),
      [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
}

WORD FreshThreadTimerId() {
  for (;;) {
    const WORD id = State().nextThreadTimerId;
    State().nextThreadTimerId = State().nextThreadTimerId == 0xFFFF
                                    ? kFirstThreadTimerId
                                    : State().nextThreadTimerId + 1;
    if (Find(0, id) == State().timers.end()) return id;
  }
}

}  // namespace

bool NextTimerMessage(const MsgFilter& filter, bool fRemove, MSG* pMsg) {
  if (!filter.AcceptsMessage(WM_TIMER)) return false;
  const uint64_t now = Now();
  // The one that has waited longest goes first.
  auto best = State().timers.end();
  for (auto it = State().timers.begin(); it != State().timers.end(); ++it) {
    if (it->due > now || !filter.AcceptsWindow(it->hwnd)) continue;
    if (best == State().timers.end() || it->due < best->due) best = it;
  }
  if (best == State().timers.end()) return false;
  *pMsg = MSG{
      best->hwnd,
      WM_TIMER,
      best->id,
      best->proc ? MAKEFARPTR(reinterpret_cast<const void*>(best->proc)) : 0,
      0,
      POINT{0, 0}};
  if (fRemove) {
    // One message however late it is: the next one is a period away.
    best->due += best->elapse;
    if (best->due <= now) best->due = now + best->elapse;
  }
  return true;
}

std::optional<uint64_t> NextTimerDue() {
  std::optional<uint64_t> next;
  for (const Timer& t : State().timers) {
    if (!next || t.due < *next) next = t.due;
  }
  return next;
}

void KillTimersOf(HWND hwnd) {
  std::erase_if(State().timers, [&](const Timer& t) { return t.hwnd == hwnd; });
}

size_t LiveTimers() { return State().timers.size(); }

}  // namespace wpl::user

using namespace wpl::user;

WORD SetTimer(HWND hWnd, int nIDEvent, WORD wElapse, TIMERPROC lpTimerFunc) {
  if (hWnd && !GetWnd(hWnd)) return 0;
  if (!hWnd && !lpTimerFunc) return 0;
  const WORD elapse = std::max<WORD>(wElapse, 1);
  WORD id = static_cast<WORD>(nIDEvent);
  if (!hWnd) id = FreshThreadTimerId();
  const Timer t{hWnd, id, elapse, lpTimerFunc, Now() + elapse};
  if (auto it = Find(hWnd, id); it != State().timers.end()) {
    *it = t;
  } else {
    State().timers.push_back(t);
  }
  // A window timer is known by the window and the id the program chose; the
  // answer only needs to be non-zero.
  return hWnd ? (id ? id : 1) : id;
}

BOOL KillTimer(HWND hWnd, int nIDEvent) {
  auto it = Find(hWnd, static_cast<WORD>(nIDEvent));
  // 1 is what SetTimer answered for a window timer of id 0.
  if (it == State().timers.end() && hWnd && nIDEvent == 1) it = Find(hWnd, 0);
  if (it == State().timers.end()) return FALSE;
  State().timers.erase(it);
  return TRUE;
}

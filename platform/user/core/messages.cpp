// Sending, posting and taking messages.  GetMessage takes, in this order:
// posted messages, WM_QUIT, input, WM_PAINT, WM_TIMER; when there is none it
// brings the screen up to date and waits in the backend until the next
// event, timer, caret blink or pasted character.
#include <deque>
#include <optional>

#include "user/core/caret.h"
#include "user/core/desktop.h"
#include "user/core/desktop_state.h"
#include "user/core/host_title.h"
#include "user/core/input.h"
#include "user/core/message_queue.h"
#include "user/core/paint.h"
#include "user/core/paste.h"
#include "user/core/session.h"
#include "user/core/timer.h"
#include "user/core/wnd.h"

namespace wpl::user {

namespace {

// A program that posts without end gets FALSE instead of exhausting memory.
constexpr size_t kMaxPosted = 0x10000;

struct QueueState {
  std::deque<MSG> posted;
  // A flag and not a queue entry, so that WM_QUIT comes after the posted messages the filter
  // accepts, however early it was asked for.
  bool fQuit = false;
  int quitCode = 0;
  DWORD lastMessageTime = 0;
  uint64_t loopTurns = 0;
};
QueueState& State() { return DesktopPart<QueueState>(); }

// Close requests and exposures are dealt with on arrival and do not wait behind queued input.
// Anything else is queued unless the paste code takes it.
void Accept(const InputEvent& ev) {
  if (ev.type == InputEvent::Type::CloseRequest) {
    RequestEndSession();
  } else if (ev.type == InputEvent::Type::Exposed) {
    RedrawScreen(ev.rcExposed);
  } else if (!TakenForPaste(ev)) {
    QueueInputEvent(ev);
  }
}

// Takes every event the backend already holds, without waiting.
void PumpDisplay() {
  InputEvent ev;
  while (Backend().WaitEvent(&ev, uint64_t{0})) Accept(ev);
}

// An empty value means no deadline and loses to any time; two empty values give an empty one.
std::optional<uint64_t> Earliest(std::optional<uint64_t> a,
                                 std::optional<uint64_t> b) {
  if (!a) return b;
  if (!b) return a;
  return std::min(*a, *b);
}

// For messages made on the spot: quit, paint and timer. Posted and input messages keep the stamp
// they got when they were queued.
bool Stamped(MSG* pMsg) {
  pMsg->time = static_cast<DWORD>(Now());
  pMsg->pt = CursorPos();
  return true;
}

// Each round tries the sources in order and returns at the first that has something. With fWait it
// returns only with a message; without it, false after a round that finds none.
bool NextMessage(MSG* pMsg, const MsgFilter& filter, bool fRemove, bool fWait) {
  for (;;) {
    ++State().loopTurns;
    PumpDisplay();
    RunEndSessionIfRequested();
    if (TakeFirst(State().posted, filter, fRemove, pMsg)) return true;
    // WM_QUIT belongs to no window, so a call limited to one window does not get it. A peek that
    // does not remove leaves the flag set, and the next call finds it again.
    if (State().fQuit && filter.hwnd == 0 && filter.AcceptsMessage(WM_QUIT)) {
      if (fRemove) State().fQuit = false;
      *pMsg = MSG{0, WM_QUIT, static_cast<WORD>(State().quitCode),
                  0, 0,       POINT{0, 0}};
      return Stamped(pMsg);
    }
    if (TakeInputMessage(filter, fRemove, pMsg)) return true;
    TypeDuePaste(Now());
    // Starts a new round because conversion can run window code, and anything that code posted
    // goes before the new input. An event that made no message simply leads on to the next.
    if (ConvertNextInputEvent()) continue;
    if (NextPaintMessage(filter, pMsg)) return Stamped(pMsg);
    if (NextTimerMessage(filter, fRemove, pMsg)) return Stamped(pMsg);
    BlinkCaret(Now());
    // Reached only when no message is ready, so the screen is composed once the program has caught
    // up, not after every message.
    ComposeScreen();
    if (!fWait) return false;
    InputEvent ev;
    const std::optional<uint64_t> due =
        Earliest(Earliest(NextTimerDue(), NextPasteDue()), NextLineLook());
    // The caret comes last because its next blink is worked out from the other deadlines.
    const std::optional<uint64_t> deadline = Earliest(due, NextCaretBlink(due));
    // An event and a timeout both lead back to the top, where whatever has come due is picked up.
    if (Backend().WaitEvent(&ev, deadline)) {
      Accept(ev);
    }
  }
}

}  // namespace

// Messages the filter rejects keep their place and order. The erase makes the iterator invalid, so
// the function returns right after it.
bool TakeFirst(std::deque<MSG>& queue, const MsgFilter& filter, bool fRemove,
               MSG* pMsg) {
  for (auto it = queue.begin(); it != queue.end(); ++it) {
    if (!filter.Accepts(it->hwnd, it->message)) continue;
    *pMsg = *it;
    if (fRemove) queue.erase(it);
    return true;
  }
  return false;
}

// Gives 0 while no desktop is open, since the backend is not asked then.
uint64_t Now() { return DesktopOpen() ? Backend().Now() : 0; }

uint64_t LoopTurns() { return State().loopTurns; }

void PurgePostedFor(HWND hwnd) {
  std::erase_if(State().posted, [&](const MSG& m) { return m.hwnd == hwnd; });
}

}  // namespace wpl::user

using namespace wpl::user;

// Calls the window procedure directly, past the queue, and returns its result. The procedure may
// destroy the window, so w must not be used after the call.
LONG SendMessage(HWND hWnd, unsigned wMsg, WORD wParam, LONG lParam) {
  const Wnd* w = GetWnd(hWnd);
  if (!w || !w->pfnWndProc) return 0;
  return w->pfnWndProc(hWnd, wMsg, wParam, lParam);
}

// A message for window 0 is allowed; only a filter for any window will take it.
BOOL PostMessage(HWND hWnd, unsigned wMsg, WORD wParam, LONG lParam) {
  if (hWnd && !GetWnd(hWnd)) return FALSE;
  if (State().posted.size() >= kMaxPosted) return FALSE;
  State().posted.push_back(
      MSG{hWnd, wMsg, wParam, lParam, static_cast<DWORD>(Now()), CursorPos()});
  return TRUE;
}

void PostQuitMessage(int nExitCode) {
  State().fQuit = true;
  State().quitCode = nExitCode;
}

BOOL GetMessage(LPMSG lpMsg, HWND hWnd, unsigned wMsgFilterMin,
                unsigned wMsgFilterMax) {
  if (!lpMsg || !DesktopOpen()) return FALSE;
  // The result can be ignored because a waiting call returns only with a message.
  NextMessage(lpMsg, MsgFilter{hWnd, wMsgFilterMin, wMsgFilterMax}, true, true);
  State().lastMessageTime = lpMsg->time;
  return lpMsg->message != WM_QUIT;
}

BOOL PeekMessage(LPMSG lpMsg, HWND hWnd, unsigned wMsgFilterMin,
                 unsigned wMsgFilterMax, WORD wRemoveMsg) {
  if (!lpMsg || !DesktopOpen()) return FALSE;
  const bool fRemove = (wRemoveMsg & PM_REMOVE) != 0;
  if (!NextMessage(lpMsg, MsgFilter{hWnd, wMsgFilterMin, wMsgFilterMax},
                   fRemove, false)) {
    return FALSE;
  }
  // A message that was only looked at does not change what GetMessageTime reports.
  if (fRemove) State().lastMessageTime = lpMsg->time;
  return TRUE;
}

// Reads the character and the Alt bit that ConvertKey packed into lParam. The result is posted,
// and posted messages are taken before input, so the character arrives ahead of the next key.
BOOL TranslateMessage(const MSG* lpMsg) {
  if (!lpMsg ||
      (lpMsg->message != WM_KEYDOWN && lpMsg->message != WM_SYSKEYDOWN)) {
    return FALSE;
  }
  const WORD vk = lpMsg->wParam;
  BYTE ch = static_cast<BYTE>((static_cast<DWORD>(lpMsg->lParam) >> 16) & 0xFF);
  const bool fAlt = (static_cast<DWORD>(lpMsg->lParam) & (1u << 29)) != 0;
  const bool fLetter = vk >= 'A' && vk <= 'Z';
  // The key state still matches this message as long as no later event has been converted. Ctrl+C
  // gives 'C' - 'A' + 1 = 3.
  if (GetKeyState(VK_CONTROL) < 0 && !fAlt && fLetter) {
    ch = static_cast<BYTE>(vk - 'A' + 1);  // Ctrl+letter types its control code
  } else if (fAlt && ch == 0) {
    // Alt+key types what the key alone would, for menu mnemonics.
    if (fLetter) ch = static_cast<BYTE>(vk - 'A' + 'a');
    if ((vk >= '0' && vk <= '9') || vk == VK_SPACE) ch = static_cast<BYTE>(vk);
  }
  if (ch == 0) return FALSE;
  PostMessage(lpMsg->hwnd,
              lpMsg->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR, ch,
              lpMsg->lParam);
  return TRUE;
}

LONG CallWindowProc(WNDPROC lpPrevWndFunc, HWND hWnd, unsigned wMsg,
                    WORD wParam, LONG lParam) {
  if (!lpPrevWndFunc) return 0;
  return lpPrevWndFunc(hWnd, wMsg, wParam, lParam);
}

LONG DispatchMessage(const MSG* lpMsg) {
  if (!lpMsg) return 0;
  // A timer with a procedure calls it in place of the window. If the handle yields no pointer, the
  // message goes to the window after all.
  if (lpMsg->message == WM_TIMER && lpMsg->lParam) {
    if (void* p = FARPTR(lpMsg->lParam)) {
      reinterpret_cast<TIMERPROC>(p)(lpMsg->hwnd, WM_TIMER, lpMsg->wParam,
                                     GetTickCount());
      return 0;
    }
  }
  return SendMessage(lpMsg->hwnd, lpMsg->message, lpMsg->wParam, lpMsg->lParam);
}

DWORD GetMessageTime(void) { return State().lastMessageTime; }

// Keeps the low 32 bits of the clock, so the value wraps; compare two times by unsigned
// subtraction.
DWORD GetTickCount(void) { return static_cast<DWORD>(Now()); }

// One task runs on the desktop: a message is never sent from another.
BOOL InSendMessage(void) { return FALSE; }

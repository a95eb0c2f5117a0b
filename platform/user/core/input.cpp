/*
 * Turns raw display events into mouse, scroll and keyboard messages, and keeps the key state and
 * pointer position that go with them. There are two queues: events enter the first through
 * QueueInputEvent, ConvertNextInputEvent moves one on to the second as messages, and
 * TakeInputMessage hands those out. Conversion waits until the second queue is empty, so an
 * event's target is chosen only after the messages before it were taken. Key state changes at
 * conversion, not at arrival, and so keeps step with the messages.
 */
#include "user/core/input.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <deque>

#include "user/core/desktop_state.h"
#include "user/core/focus.h"
#include "user/core/paste.h"
#include "user/core/window_pos.h"
#include "user/core/wnd.h"

namespace wpl::user {

namespace {

// Both limits are inclusive, and the distance is measured on each axis by itself.
constexpr uint64_t kDoubleClickTime = 500;
constexpr int kDoubleClickDistance = 4;

// The last button press, for telling double clicks.
struct Press {
  bool fValid = false;
  HWND hwnd = 0;
  int button = 0;
  bool fClient = false;
  POINT pt{0, 0};
  uint64_t time = 0;
};
struct InputState {
  std::deque<InputEvent> events;     // from the display, not yet messages
  std::deque<MSG> messages;          // made from events, not yet taken
  std::array<BYTE, 256> keyState{};  // 0x80 down, 0x01 toggled
  POINT cursor{0, 0};
  Press lastPress;
};
InputState& State() { return DesktopPart<InputState>(); }

constexpr WORD kButtonKeys[3] = {VK_LBUTTON, VK_RBUTTON, VK_MBUTTON};

bool Down(int vk) { return (State().keyState[vk & 0xFF] & 0x80) != 0; }

// Stamps the message with the time of conversion and the current pointer position, so the mouse
// and wheel converters set the cursor before they call this.
void Post(HWND hwnd, unsigned message, WORD wParam, LONG lParam) {
  State().messages.push_back(MSG{hwnd, message, wParam, lParam,
                                 static_cast<DWORD>(Now()), State().cursor});
}

unsigned ClientButtonMessage(int button, bool fDown, bool fDouble) {
  static constexpr unsigned kMsgs[3][3] = {
      {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK},
      {WM_RBUTTONDOWN, WM_RBUTTONUP, WM_RBUTTONDBLCLK},
      {WM_MBUTTONDOWN, WM_MBUTTONUP, WM_MBUTTONDBLCLK}};
  // A double click takes the place of the second press's down message, so fDouble is looked at
  // first.
  return kMsgs[button][fDouble ? 2 : fDown ? 0 : 1];
}

// Non-client messages exist for the left and right buttons only.
unsigned NonClientButtonMessage(int button, bool fDown, bool fDouble) {
  if (button == 0) {
    return fDouble ? WM_NCLBUTTONDBLCLK
           : fDown ? WM_NCLBUTTONDOWN
                   : WM_NCLBUTTONUP;
  }
  if (button == 1 && !fDouble) return fDown ? WM_NCRBUTTONDOWN : WM_NCRBUTTONUP;
  // 0 tells ConvertMouse to post nothing.
  return 0;
}

// A press on a window that input does not reach (the owner of a modal
// dialog) brings its enabled pop-up forward instead.
void ActivateEnabledPopupOf(HWND hwndTop) {
  for (HWND h : ChildrenOf(DesktopHwnd())) {
    const Wnd* o = GetWnd(h);
    if (o && o->hwndOwner == hwndTop && o->Visible() && !o->Disabled() &&
        !o->fNeverActivate) {
      ActivateWindow(h, WA_ACTIVE);
      return;
    }
  }
}

// Compares a press with the stored one, then forgets that one on a match or stores the new one
// otherwise. Presses on one spot at times 0, 400 and 700 give single, double, single. Because it
// changes the stored press, it must run exactly once for each press.
bool IsDoubleClick(HWND hwnd, int button, bool fClient, POINT pt) {
  const bool f =
      State().lastPress.fValid && State().lastPress.hwnd == hwnd &&
      State().lastPress.button == button &&
      State().lastPress.fClient == fClient &&
      Now() - State().lastPress.time <= kDoubleClickTime &&
      std::abs(pt.x - State().lastPress.pt.x) <= kDoubleClickDistance &&
      std::abs(pt.y - State().lastPress.pt.y) <= kDoubleClickDistance;
  if (f) {
    State().lastPress.fValid = false;  // a third press starts over
  } else {
    State().lastPress = Press{true, hwnd, button, fClient, pt, Now()};
  }
  return f;
}

// Records the pointer and button, finds the target window, activates its top-level window on a
// press, and posts at most one message. A window that holds the capture gets everything as client
// input, with no hit test, blocked check or activation.
void ConvertMouse(const InputEvent& ev) {
  const POINT pt{ev.x, ev.y};
  State().cursor = pt;
  const bool fMove = ev.type == InputEvent::Type::MouseMove;
  const bool fDown = ev.type == InputEvent::Type::ButtonDown;
  const int button = std::clamp(ev.button, 0, 2);
  if (!fMove) {
    BYTE& k = State().keyState[kButtonKeys[button]];
    // A press also flips the toggle bit, a release clears only the down bit: from 0x00, press
    // gives 0x81, release 0x01, the next press 0x80. This comes before the early returns so that
    // the state stays right when no message is posted.
    k = fDown ? static_cast<BYTE>((k | 0x80) ^ 0x01) : (k & ~0x80);
  }

  HWND target = GetCapture();
  int ht = HTCLIENT;
  if (!GetWnd(target)) {
    std::vector<HWND> skip;
    for (;;) {
      target = WindowAt(pt, skip);
      if (target == DesktopHwnd()) return;
      // The answer is cut to a signed 16-bit value so that 0xFFFF also matches the negative
      // HTTRANSPARENT. A transparent window joins the skip list and the search runs again without
      // it.
      ht = static_cast<short>(
          SendMessage(target, WM_NCHITTEST, 0, MAKELONG(pt.x, pt.y)));
      if (ht != HTTRANSPARENT || !GetWnd(target)) break;
      skip.push_back(target);
    }
    // Looked up afresh, since the window's own code ran during the hit test and may have destroyed
    // it.
    Wnd* w = GetWnd(target);
    if (!w || ht == HTNOWHERE || ht == HTERROR) return;
    if (IsBlocked(*w)) {
      if (fDown) ActivateEnabledPopupOf(TopLevelOf(target));
      return;
    }
    if (fDown) {
      const HWND top = TopLevelOf(target);
      const Wnd* t = GetWnd(top);
      if (t && top != GetActiveWindow() && !t->fNeverActivate) {
        ActivateWindow(top, WA_CLICKACTIVE);
        // Activation can run window code too, so the target may be gone by now.
        if (!GetWnd(target)) return;
      }
    }
  }

  // Client messages carry client coordinates and the key flags; non-client ones carry screen
  // coordinates and the hit-test code.
  const bool fClient = ht == HTCLIENT;
  if (fMove) {
    if (fClient) {
      POINT c = pt;
      ScreenToClient(target, &c);
      Post(target, WM_MOUSEMOVE, MouseKeyFlags(), MAKELONG(c.x, c.y));
    } else {
      Post(target, WM_NCMOUSEMOVE, static_cast<WORD>(ht), MAKELONG(pt.x, pt.y));
    }
    return;
  }
  bool fDouble = false;
  if (fDown) {
    const Wnd* w = GetWnd(target);
    const bool fWants =
        !fClient || (w->pClass && (w->pClass->style & CS_DBLCLKS));
    // IsDoubleClick stands first so that && cannot skip it: the press must be recorded even when
    // the window's class takes no double clicks.
    fDouble = IsDoubleClick(target, button, fClient, pt) && fWants;
  }
  if (fClient) {
    POINT c = pt;
    ScreenToClient(target, &c);
    Post(target, ClientButtonMessage(button, fDown, fDouble), MouseKeyFlags(),
         MAKELONG(c.x, c.y));
  } else if (unsigned m = NonClientButtonMessage(button, fDown, fDouble)) {
    Post(target, m, static_cast<WORD>(ht), MAKELONG(pt.x, pt.y));
  }
}

// The wheel scrolls the window under the pointer, or the nearest of its
// parents, that has a vertical scroll bar: three lines a notch, as that
// many clicks on the bar's arrow would, and then the end of the scroll.
constexpr int kWheelLines = 3;

void ConvertWheel(const InputEvent& ev) {
  State().cursor = POINT{ev.x, ev.y};
  const Wnd* w = GetWnd(WindowAt(State().cursor));
  // A minimized window is passed over even if it has the scroll bar style.
  while (w && w->hwnd != DesktopHwnd() &&
         (!(w->style & WS_VSCROLL) || w->Iconic())) {
    w = GetWnd(w->hwndParent);
  }
  if (!w || w->hwnd == DesktopHwnd() || IsBlocked(*w)) return;
  const WORD code = ev.wheel > 0 ? SB_LINEUP : SB_LINEDOWN;
  // The sign gives the direction and the size the notches: -2 posts six SB_LINEDOWN and then one
  // SB_ENDSCROLL.
  for (int i = 0; i < std::abs(ev.wheel) * kWheelLines; ++i) {
    Post(w->hwnd, WM_VSCROLL, code, 0);
  }
  Post(w->hwnd, WM_VSCROLL, SB_ENDSCROLL, 0);
}

void ConvertKey(const InputEvent& ev) {
  const bool fDown = ev.type == InputEvent::Type::KeyDown;
  const int vk = ev.vk & 0xFF;
  // Must be read before the state changes, as it tells a held key's repeat from a first press.
  // Only a first press flips the toggle bit.
  const bool fWasDown = Down(vk);
  BYTE& k = State().keyState[vk];
  if (fDown) {
    k = static_cast<BYTE>(fWasDown ? k | 0x80 : (k | 0x80) ^ 0x01);
  } else {
    k &= ~0x80;
  }
  const bool fAlt = Down(VK_MENU);
  // Ctrl+Alt combinations stay ordinary keys. VK_MENU needs its own test because on its release
  // fAlt is already false.
  bool fSys = (fAlt && !Down(VK_CONTROL)) || vk == VK_MENU || vk == VK_F10;
  HWND target = GetFocus();
  if (!GetWnd(target)) {
    // Without a focus window keys go to the active window, as system keys.
    target = GetActiveWindow();
    fSys = true;
  }
  const Wnd* w = GetWnd(target);
  if (!w || IsBlocked(*w)) return;
  const unsigned message = fDown ? (fSys ? WM_SYSKEYDOWN : WM_KEYDOWN)
                                 : (fSys ? WM_SYSKEYUP : WM_KEYUP);
  // The character the key types rides in the scan code byte, for
  // TranslateMessage.
  const DWORD lParam = 1u | (DWORD{fDown ? ev.ch : BYTE{0}} << 16) |
                       (fAlt ? 1u << 29 : 0) | (fWasDown ? 1u << 30 : 0) |
                       (fDown ? 0 : 1u << 31);
  // With ch 'a', a first press without Alt gives lParam 0x00610001, a repeat 0x40610001, and the
  // release 0xC0000001.
  Post(target, message, static_cast<WORD>(vk), static_cast<LONG>(lParam));
}

}  // namespace

void QueueInputEvent(const InputEvent& ev) { State().events.push_back(ev); }

bool TakeInputMessage(const MsgFilter& filter, bool fRemove, MSG* pMsg) {
  return TakeFirst(State().messages, filter, fRemove, pMsg);
}

bool ConvertNextInputEvent() {
  // A message that the caller's filter passed over also holds back the events behind it.
  if (!State().messages.empty() || State().events.empty()) return false;
  const InputEvent ev = State().events.front();
  State().events.pop_front();
  switch (ev.type) {
    case InputEvent::Type::MouseMove:
      // Only the latest of several waiting moves matters.
      if (!State().events.empty() &&
          State().events.front().type == InputEvent::Type::MouseMove) {
        // Only a move directly followed by another is dropped, so a button event between two moves
        // keeps its place. The result true means that an event was used up, not that a message was
        // made.
        State().cursor = POINT{ev.x, ev.y};
        return true;
      }
      ConvertMouse(ev);
      return true;
    case InputEvent::Type::ButtonDown:
    case InputEvent::Type::ButtonUp:
      ConvertMouse(ev);
      return true;
    case InputEvent::Type::KeyDown:
    case InputEvent::Type::KeyUp:
      ConvertKey(ev);
      return true;
    case InputEvent::Type::Wheel:
      ConvertWheel(ev);
      return true;
    case InputEvent::Type::CloseRequest:
    case InputEvent::Type::Exposed:
      return true;
  }
  return true;
}

void PurgeInputFor(HWND hwnd) {
  // Waiting events need no purge, as they have no window until they are converted.
  std::erase_if(State().messages, [&](const MSG& m) { return m.hwnd == hwnd; });
}

POINT CursorPos() { return State().cursor; }

// ConvertMouse updates the key state first, so a button's down message includes its own flag and
// its up message does not.
WORD MouseKeyFlags() {
  WORD f = 0;
  if (Down(VK_LBUTTON)) f |= MK_LBUTTON;
  if (Down(VK_RBUTTON)) f |= MK_RBUTTON;
  if (Down(VK_MBUTTON)) f |= MK_MBUTTON;
  if (Down(VK_SHIFT)) f |= MK_SHIFT;
  if (Down(VK_CONTROL)) f |= MK_CONTROL;
  return f;
}

}  // namespace wpl::user

using namespace wpl::user;

// Reports the keys as of the last converted event. The down bit becomes the sign of a short, so
// callers can test for < 0: a state of 0x81 gives 0x8001, which is -32767.
int GetKeyState(int nVirtKey) {
  const BYTE k = State().keyState[nVirtKey & 0xFF];
  return static_cast<short>(((k & 0x80) ? 0x8000 : 0) | (k & 0x01));
}

void GetCursorPos(LPPOINT lpPoint) {
  if (lpPoint) *lpPoint = State().cursor;
}

// The reported position changes at once, while the queued move lets the window now under the
// pointer get its hit test and move message in turn.
void SetCursorPos(int x, int y) {
  wpl::InputEvent ev;
  ev.type = wpl::InputEvent::Type::MouseMove;
  ev.x = x;
  ev.y = y;
  State().cursor = POINT{x, y};
  QueueInputEvent(ev);
}

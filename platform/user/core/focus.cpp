/*
 * Keeps the active window, the keyboard focus and the mouse capture of the current desktop, and
 * sends the messages for activation and focus changes; capture changes send none. ActivateWindow
 * and SetFocus call each other: focusing a window under an inactive top-level window activates
 * that one first, and activation clears a focus left outside the active window. New state is
 * stored before messages go out, and since a message can run code that destroys windows or moves
 * the state, both are checked again afterwards.
 */
#include "user/core/focus.h"

#include "user/core/desktop_state.h"
#include "user/core/wnd.h"

namespace wpl::user {

namespace {

struct FocusState {
  HWND hwndActive = 0;
  HWND hwndFocus = 0;
  HWND hwndCapture = 0;
};
FocusState& State() { return DesktopPart<FocusState>(); }

bool CanActivate(const Wnd& w) {
  return IsTopLevel(w) && w.Visible() && !w.Disabled() && !w.fNeverActivate &&
         !w.fDestroying;
}

// The window to activate when hwnd stops being the active one.
HWND Successor(HWND hwnd, bool fAllowIconic) {
  const Wnd* w = GetWnd(hwnd);
  // Passes over hwnd and windows owned from inside it: when an owner goes, its dialogs must not be
  // chosen to follow it.
  auto usable = [&](const Wnd* o) {
    return o && o->hwnd != hwnd && CanActivate(*o) &&
           (fAllowIconic || !o->Iconic()) && !IsWithin(o->hwndOwner, hwnd);
  };
  if (w && usable(GetWnd(w->hwndOwner))) return w->hwndOwner;
  for (HWND h : ChildrenOf(DesktopHwnd())) {
    const Wnd* o = GetWnd(h);
    if (usable(o)) return h;
  }
  return 0;
}

}  // namespace

void ActivateWindow(HWND hwnd, WORD how) {
  if (hwnd == State().hwndActive) return;
  const HWND old = State().hwndActive;
  // Stored first, so that a handler asking for the active window gets the new one and activating
  // it again returns at once.
  State().hwndActive = hwnd;
  if (Wnd* o = GetWnd(old)) {
    SendMessage(old, WM_NCACTIVATE, FALSE, 0);
    if (GetWnd(old)) {
      SendMessage(old, WM_ACTIVATE, WA_INACTIVE,
                  MAKELONG(hwnd, o->Iconic() ? 1 : 0));
    }
  }
  Wnd* w = GetWnd(hwnd);
  if (!w || State().hwndActive != hwnd) {
    // With hwnd 0, or when the active window has died, no focus may stay behind.
    if (!GetWnd(State().hwndActive)) SetFocus(0);
    return;
  }
  BringWindowToTop(hwnd);
  SendMessage(hwnd, WM_NCACTIVATE, TRUE, 0);
  if (!GetWnd(hwnd) || State().hwndActive != hwnd) return;
  SendMessage(hwnd, WM_ACTIVATE, how, MAKELONG(old, w->Iconic() ? 1 : 0));
  // Keys must not go on to a window that is no longer active.
  if (State().hwndActive == hwnd && State().hwndFocus &&
      !IsWithin(State().hwndFocus, hwnd)) {
    SetFocus(0);
  }
}

void ActivateNextIfActive(HWND hwnd, bool fAllowIconic) {
  if (State().hwndActive == 0 || State().hwndActive != hwnd) return;
  const HWND next = Successor(hwnd, fAllowIconic);
  // With no successor, hwnd stays active unless minimized windows were allowed too; then no window
  // is active.
  if (next || fAllowIconic) ActivateWindow(next, WA_ACTIVE);
}

void ActivateNextWindow() {
  Wnd* active = GetWnd(State().hwndActive);
  if (!active) return;
  // With A, B, C from the top and A active, B is chosen and the order becomes B, C, A.
  const HWND next = Successor(State().hwndActive, true);
  if (!next) return;
  LowerWnd(*active);
  ActivateWindow(next, WA_ACTIVE);
}

void ActivatePreviousWindow() {
  const std::vector<HWND> tops = ChildrenOf(DesktopHwnd());
  // From the bottom up: with A, B, C and A active, C comes forward.
  for (auto it = tops.rbegin(); it != tops.rend(); ++it) {
    const Wnd* w = GetWnd(*it);
    if (w && *it != State().hwndActive && CanActivate(*w)) {
      ActivateWindow(*it, WA_ACTIVE);
      return;
    }
  }
}

void DropFocusWithin(HWND hwnd) {
  if (State().hwndFocus && IsWithin(State().hwndFocus, hwnd)) {
    const Wnd* w = GetWnd(hwnd);
    // A child's focus goes back to its parent when that one stays usable.
    const Wnd* parent = w && w->IsChild() ? GetWnd(w->hwndParent) : nullptr;
    SetFocus(parent && IsShown(*parent) && !IsBlocked(*parent) &&
                     !parent->fDestroying
                 ? parent->hwnd
                 : 0);
  }
}

void DropCaptureWithin(HWND hwnd) {
  if (State().hwndCapture && IsWithin(State().hwndCapture, hwnd))
    State().hwndCapture = 0;
}

void ForgetFocusOf(HWND hwnd) {
  if (State().hwndActive == hwnd) State().hwndActive = 0;
  if (State().hwndFocus == hwnd) State().hwndFocus = 0;
  if (State().hwndCapture == hwnd) State().hwndCapture = 0;
}

}  // namespace wpl::user

using namespace wpl::user;

HWND SetFocus(HWND hWnd) {
  const HWND prev = State().hwndFocus;
  if (hWnd) {
    Wnd* w = GetWnd(hWnd);
    if (!w || w->fDestroying) return 0;
    if (hWnd == prev) return prev;
    const HWND top = TopLevelOf(hWnd);
    if (top != State().hwndActive) {
      Wnd* t = GetWnd(top);
      if (!t || !t->Visible() || t->Disabled() || t->fNeverActivate) return 0;
      ActivateWindow(top, WA_ACTIVE);
      // A handler run by the activation may have set this focus already or destroyed the window.
      if (State().hwndFocus == hWnd || !GetWnd(hWnd)) return prev;
    }
  } else if (!prev) {
    return 0;
  }
  // Read again, because activation may have moved the focus; prev stays the return value.
  const HWND old = State().hwndFocus;
  State().hwndFocus = hWnd;
  if (GetWnd(old)) SendMessage(old, WM_KILLFOCUS, hWnd, 0);
  // The WM_KILLFOCUS handler may have moved the focus on, and then WM_SETFOCUS would be false.
  if (hWnd && State().hwndFocus == hWnd && GetWnd(hWnd)) {
    SendMessage(hWnd, WM_SETFOCUS, old, 0);
  }
  return prev;
}

HWND GetFocus(void) { return State().hwndFocus; }

HWND SetActiveWindow(HWND hWnd) {
  const HWND prev = State().hwndActive;
  Wnd* w = GetWnd(hWnd);
  if (!w || !IsTopLevel(*w) || w->fNeverActivate || w->Disabled()) return 0;
  ActivateWindow(hWnd, WA_ACTIVE);
  return prev;
}

HWND GetActiveWindow(void) { return State().hwndActive; }

HWND SetCapture(HWND hWnd) {
  const HWND prev = State().hwndCapture;
  // An unknown handle leaves the capture as it was.
  if (GetWnd(hWnd)) State().hwndCapture = hWnd;
  return prev;
}

void ReleaseCapture(void) { State().hwndCapture = 0; }

HWND GetCapture(void) { return State().hwndCapture; }

/*
 * Gives other parts of USER access to a window by handle, without handing them the Wnd. Each call
 * looks the handle up anew, and an unknown one yields an empty or zero answer or leaves things
 * unchanged. Rectangles of the frame parts are worked out by LayOut on each call. Setters that
 * change which parts exist lay the window out again, which can send messages to it.
 */
#include "user/core/window_internal.h"

#include "user/core/nonclient.h"
#include "user/core/window_pos.h"
#include "user/core/wnd.h"

namespace wpl::user {

namespace {

// WindowTextOf returns a reference, so its answer for an unknown window needs an object that
// outlives the call.
const std::string kNoText;

}  // namespace

std::string ClassNameOf(HWND hwnd) {
  const Wnd* w = GetWnd(hwnd);
  return w && w->pClass ? w->pClass->name : std::string();
}

const std::string& WindowTextOf(HWND hwnd) {
  const Wnd* w = GetWnd(hwnd);
  return w ? w->text : kNoText;
}

WORD ControlIdOf(HWND hwnd) {
  const Wnd* w = GetWnd(hwnd);
  return w ? w->id : 0;
}

// A copy, so a caller can destroy or reorder children while walking it.
std::vector<HWND> ChildrenOf(HWND hwnd) {
  const Wnd* w = GetWnd(hwnd);
  return w ? w->children : std::vector<HWND>();
}

RECT WindowRectOnScreen(HWND hwnd) {
  const Wnd* w = GetWnd(hwnd);
  return w ? ScreenRect(*w) : RECT{0, 0, 0, 0};
}

RECT ClientRectOnScreen(HWND hwnd) {
  const Wnd* w = GetWnd(hwnd);
  return w ? ClientScreenRect(*w) : RECT{0, 0, 0, 0};
}

RECT CaptionRect(HWND hwnd) {
  const Wnd* w = GetWnd(hwnd);
  return w ? LayOut(*w).rcTitle : RECT{0, 0, 0, 0};
}

RECT SystemMenuBoxRect(HWND hwnd) {
  const Wnd* w = GetWnd(hwnd);
  return w ? LayOut(*w).rcSysBox : RECT{0, 0, 0, 0};
}

RECT MenuBarRect(HWND hwnd) {
  const Wnd* w = GetWnd(hwnd);
  return w ? LayOut(*w).rcMenu : RECT{0, 0, 0, 0};
}

// Any nBar other than SB_VERT gets the horizontal bar.
RECT ScrollBarRect(HWND hwnd, int nBar) {
  const Wnd* w = GetWnd(hwnd);
  if (!w) return RECT{0, 0, 0, 0};
  const NcLayout l = LayOut(*w);
  return nBar == SB_VERT ? l.rcVScroll : l.rcHScroll;
}

HMENU MenuBarOf(HWND hwnd) {
  const Wnd* w = GetWnd(hwnd);
  return w && !w->IsChild() ? w->hMenu : 0;
}

// The menu replaced here is not destroyed; it stays with whoever holds its handle.
void SetMenuBar(HWND hwnd, HMENU hMenu) {
  Wnd* w = GetWnd(hwnd);
  if (!w || w->IsChild()) return;
  w->hMenu = hMenu;
  ReLayOut(*w);
}

HMENU SystemMenuOf(HWND hwnd) {
  const Wnd* w = GetWnd(hwnd);
  return w ? w->hSysMenu : 0;
}

void SetSystemMenuOf(HWND hwnd, HMENU hMenu) {
  if (Wnd* w = GetWnd(hwnd)) w->hSysMenu = hMenu;
}

ControlData* GetControlData(HWND hwnd) {
  Wnd* w = GetWnd(hwnd);
  return w ? w->control.get() : nullptr;
}

// Data set earlier is deleted by the assignment. For an unknown window the new data is deleted on
// return.
void SetControlData(HWND hwnd, std::unique_ptr<ControlData> data) {
  if (Wnd* w = GetWnd(hwnd)) w->control = std::move(data);
}

void InvalidateNonClient(HWND hwnd) {
  if (Wnd* w = GetWnd(hwnd)) w->fNcDirty = true;
}

void RecalcNonClient(HWND hwnd) {
  if (Wnd* w = GetWnd(hwnd)) ReLayOut(*w);
}

bool IsCaptionActive(HWND hwnd) {
  const Wnd* w = GetWnd(hwnd);
  return w && w->fCaptionActive;
}

// The flag is set before RaiseWnd so that the window is raised under its new rank. Clearing the
// flag raises it too.
void SetTopmost(HWND hwnd, bool fTopmost) {
  Wnd* w = GetWnd(hwnd);
  if (!w || !IsTopLevel(*w)) return;
  w->fTopmost = fTopmost;
  RaiseWnd(*w);
}

void SetNeverActivate(HWND hwnd, bool fNever) {
  if (Wnd* w = GetWnd(hwnd)) w->fNeverActivate = fNever;
}

// An unchanged flag returns early, which spares the window a layout and its messages.
void SetModalFrame(HWND hwnd, bool fModalFrame) {
  Wnd* w = GetWnd(hwnd);
  if (!w || w->fModalFrame == fModalFrame) return;
  w->fModalFrame = fModalFrame;
  ReLayOut(*w);
}

}  // namespace wpl::user
